#!/usr/bin/env python3
"""The online register's API on 127.0.0.1, as its example requests show it, for the tests.

Sign-on by the password grant; messages POSTed as XML to api/Salariat and api/Contract,
checked against the schema by xmllint (400 with its errors when refused), answered with a
receipt and queued as results; the queue read per consumerId with ReadMessage / CommitRead.
An employee registered gets an id; a contract added for an unknown employee id, or a change of
an unknown contract id, is refused in its result. A change's result carries an id of its own,
never the contract's.

Prints "PORT n" once it listens. GET /test/state answers with what it received, as JSON;
POST /test/revoke makes every token given so far invalid; POST /test/foreign queues a result
of a message another program sent; POST /test/hold?seconds=N makes the next message's receipt
wait N seconds after the message is taken (a client killed meanwhile never stores it).
"""
import argparse
import json
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import uuid
from xml.etree import ElementTree
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

NS = "http://www.inspectiamuncii.ro/reges2025"


def tag(xml, path):
    """The text of the first element at path below the root (local names joined by "/")."""
    node = ElementTree.fromstring(xml.encode("utf-8"))
    for name in path.split("/"):
        node = next((c for c in node if c.tag.rsplit("}", 1)[-1] == name), None)
        if node is None:
            return None
    return (node.text or "").strip()


def result_xml(message_id, operation, response_id, success, description, ref, related):
    ref_el = "<Ref>%s</Ref>" % ref if ref else ""
    return (
        '<?xml version="1.0" encoding="utf-8"?>'
        '<MessageResult xmlns="%s"><Header><MessageId>%s</MessageId>'
        "<ClientApplication>REGES</ClientApplication><Version>5</Version>"
        "<Operation>%s</Operation><AuthorId>%s</AuthorId><Timestamp>2027-01-05T10:00:00</Timestamp>"
        "</Header><ResponseId>%s</ResponseId><Result><Code>%s</Code><CodeType>%s</CodeType>"
        "<Description>%s</Description>%s<RelatedResultsExpected>%s</RelatedResultsExpected>"
        "</Result></MessageResult>"
        % (NS, message_id, operation, uuid.uuid4(), response_id,
           "SUCCES" if success else "FAIL", "SUCCES" if success else "ERROR",
           description, ref_el, "true" if related else "false")
    )


class Register:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.tokens = set()
        self.token_requests = 0
        self.messages = []  # (message_id, operation, response_id)
        self.queue = []  # result XML texts, in order
        self.place = {}  # consumerId -> index of the next unread
        self.employees = {}  # employee id -> CNP
        self.contracts = set()
        self.hold = 0

    def validate(self, body):
        with tempfile.NamedTemporaryFile(suffix=".xml") as f:
            f.write(body)
            f.flush()
            run = subprocess.run(
                ["xmllint", "--noout", "--schema", self.args.schema, f.name],
                capture_output=True, text=True)
        if run.returncode not in (0, 3, 4):
            raise RuntimeError("xmllint could not check: " + run.stderr)
        errors = [line for line in run.stderr.splitlines()
                  if "validity error" in line or "parser error" in line]
        return run.returncode == 0, "\n".join(errors)

    def accept(self, text):
        message_id = tag(text, "Header/MessageId")
        operation = tag(text, "Header/Operation")
        response_id = str(uuid.uuid4())
        success, description, ref = True, "Operatie efectuata", str(uuid.uuid4())
        if operation == "InregistrareSalariat":
            cnp = tag(text, "Info/Cnp")
            if cnp in self.employees.values():
                success, description, ref = False, "Salariatul exista deja in registru", None
            else:
                self.employees[ref] = cnp
        elif operation == "AdaugareContract":
            employee = tag(text, "Continut/ReferintaSalariat/Id")
            if employee not in self.employees:
                success, description, ref = False, "Salariat inexistent", None
            else:
                self.contracts.add(ref)
        elif operation != "ModificareSalariat":
            contract = tag(text, "ReferintaContract/Id")
            if contract not in self.contracts:
                success, description, ref = False, "Contract inexistent", None
        self.messages.append((message_id, operation, response_id))
        if self.args.related and success:
            self.queue.append(result_xml(message_id, operation, response_id, True,
                                         "In lucru", None, True))
        self.queue.append(result_xml(message_id, operation, response_id, success,
                                     description, ref, False))
        return response_id


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    @property
    def register(self):
        return self.server.register

    def answer(self, status, body=b"", content_type="text/xml"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length") or 0))

    def do_GET(self):
        if self.path == "/test/state":
            r = self.register
            with r.lock:
                state = {"token_requests": r.token_requests,
                         "messages": [list(m) for m in r.messages],
                         "places": r.place, "queued": len(r.queue)}
            self.answer(200, json.dumps(state), "application/json")
        else:
            self.answer(404)

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        body = self.body()
        r = self.register
        if url.path.endswith("/token"):
            return self.sign_on(body)
        if url.path == "/test/revoke":
            with r.lock:
                r.tokens.clear()
            return self.answer(200)
        if url.path == "/test/hold":
            with r.lock:
                r.hold = int(urllib.parse.parse_qs(url.query)["seconds"][0])
            return self.answer(200)
        if url.path == "/test/foreign":
            with r.lock:
                r.queue.append(result_xml(uuid.uuid4(), "AdaugareContract", uuid.uuid4(),
                                          True, "Alt program", uuid.uuid4(), False))
            return self.answer(200)
        token = (self.headers.get("Authorization") or "").removeprefix("Bearer ")
        with r.lock:
            known = token in r.tokens
        if not known:
            return self.answer(401, "")
        if r.args.silent:
            time.sleep(3600)
            return
        if r.args.huge:
            return self.answer(200, b"<MessageResponse>" + b" " * (8 * 1024 * 1024))
        consumer = urllib.parse.parse_qs(url.query).get("consumerId", [""])[0]
        if url.path in ("/api/Salariat", "/api/Contract"):
            valid, errors = r.validate(body)
            if not valid:
                return self.answer(400, errors, "text/plain")
            with r.lock:
                response_id = r.accept(body.decode("utf-8"))
                hold, r.hold = r.hold, 0
            time.sleep(hold)
            return self.answer(200, '<MessageResponse xmlns="%s"><ResponseId>%s</ResponseId>'
                                    '</MessageResponse>' % (NS, response_id))
        if url.path == "/api/Status/ReadMessage":
            with r.lock:
                place = r.place.get(consumer, 0)
                text = r.queue[place] if place < len(r.queue) else ""
            return self.answer(200, text)
        if url.path == "/api/Status/CommitRead":
            with r.lock:
                r.place[consumer] = min(r.place.get(consumer, 0) + 1, len(r.queue))
            return self.answer(200)
        self.answer(404)

    def sign_on(self, body):
        form = {k: v[0] for k, v in urllib.parse.parse_qs(body.decode("utf-8")).items()}
        r = self.register
        with r.lock:
            r.token_requests += 1
        if form.get("grant_type") != "password" or form.get("client_id") != "reges-api" \
                or form.get("client_secret") != r.args.client_secret:
            return self.answer(401, json.dumps({"error": "unauthorized_client"}),
                               "application/json")
        if form.get("username") != r.args.user or form.get("password") != r.args.password:
            return self.answer(401, json.dumps({"error": "invalid_grant"}), "application/json")
        token = uuid.uuid4().hex
        with r.lock:
            r.tokens.add(token)
        self.answer(200, json.dumps({"access_token": token, "expires_in": r.args.lifetime,
                                     "token_type": "Bearer"}), "application/json")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema", required=True)
    parser.add_argument("--user", default="api.user")
    parser.add_argument("--password", default="parola")
    parser.add_argument("--client-secret", default="secret")
    parser.add_argument("--lifetime", type=int, default=300)
    parser.add_argument("--silent", action="store_true", help="never answer the API")
    parser.add_argument("--huge", action="store_true", help="answer the API with 8 MB")
    parser.add_argument("--related", action="store_true",
                        help="a success comes as two results, the first announcing the second")
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.register = Register(args)
    print("PORT %d" % server.server_address[1], flush=True)
    # Bounded: a test that forgets to stop it does not leave it running for long.
    timer = threading.Timer(600, server.shutdown)
    timer.daemon = True
    timer.start()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

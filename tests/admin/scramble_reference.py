#!/usr/bin/python3
"""Model of the password scrambler, written apart from the C++ code.

Prints one C++ table row per password: the password bytes and the scrambled bytes in hex.
Run once with /usr/bin/python3; its output is pasted into PasswordTest.cpp.
"""

import sys


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def draw(self, m):
        self.state = (self.state * 134775813 + 1) & 0xFFFFFFFF
        return (self.state * m) >> 32


def scramble(data: bytes) -> bytes:
    s = bytearray(data)
    g = Lcg(sum(s))
    c = g.draw(30) + 6
    for _ in range(c):
        p = g.draw(len(s))
        x = g.draw(150) + 32
        s.insert(p, x)
    k = g.draw(50) + 50
    s.insert(0, 0x20)
    for _ in range(k):
        length = len(s)
        a = g.draw(length - 2) + 2
        b = g.draw(length - 2) + 2
        # 1-based positions; position 1 carries the value across
        s[0] = s[a - 1]
        s[a - 1] = s[b - 1]
        s[b - 1] = s[0]
    return bytes(s)


def main():
    passwords = [b"abc", b"abd", b"parola", b"Admin 2024 ", b"\xaa\xba\xde\xfe", b"",
                 b"x" * 32]
    for pw in passwords:
        out = scramble(pw)
        print('    {"%s", "%s"},' % (pw.hex(), out.hex()))
    return 0


if __name__ == "__main__":
    sys.exit(main())

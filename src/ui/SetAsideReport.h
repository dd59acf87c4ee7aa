#pragma once

// Tells the user of every bookkeeping file of a database folder that was found untrustworthy
// and set aside since the last call, one message each, naming the file. Called where no lock
// is held: after every guarded handler and at start-up.
void ReportSetAside();

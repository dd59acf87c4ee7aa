#pragma once

namespace dbftest {

// Makes this process kill itself at the file layer's call number `call` (a write, flush,
// rename or removal, counted from 1), halfway through a write of more than one byte, as a
// kill between any two steps of a change would leave its files. 0 lets everything run.
void dieAt(int call);

} // namespace dbftest

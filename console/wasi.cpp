// The page's calls (page_calls.h) for a program compiled in the web page's
// workbench, for WebAssembly with WASI (wasm32-wasip1). The program runs in a
// worker of the page; the worker gives it the page's calls as imports of
// module "webconsole", named as in the table (web/page/run/launch/host.js). A
// call that waits blocks the worker until the page answers, so the program
// needs no help from its compiler to wait.
#include "page.h"

// The imports' own names stand apart from the program's (a student may well
// write a function called write or sleep).
extern "C" {
#define PAGE_CALL(returns, name, parameters, arguments, waits)       \
    __attribute__((import_module("webconsole"), import_name(#name))) \
    returns webconsole_##name parameters;
#include "page_calls.h"
}

namespace console::page {

#define PAGE_CALL(returns, name, parameters, arguments, waits) \
    returns name parameters { return webconsole_##name arguments; }
#include "page_calls.h"

}  // namespace console::page

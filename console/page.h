// What page.cpp's console needs of the web page that runs the program: the
// calls of page_calls.h, declared here as functions, whichever way the page
// runs the program (web.cpp, wasi.cpp). Each is the page's own, handed on.
#pragma once

namespace console::page {

#define PAGE_CALL(returns, name, parameters, arguments, waits) returns name parameters;
#include "page_calls.h"

}  // namespace console::page

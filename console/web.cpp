// The page's calls (page_calls.h) for a module built with Emscripten: each is
// Module.webConsole's, given to the program when the page starts it (the
// run's session, web/page/run/session.js). A call that waits does not block
// the page: the program is built with Asyncify, so waiting unwinds the stack
// to the browser's event loop and resumes it later.
#include <emscripten.h>

#include "page.h"

// Each call's crossing: its values out of the module's memory, and back.
// clang-format off
EM_JS(void, web_write, (const char* bytes, int size), {
    Module.webConsole.write(HEAPU8.slice(bytes, bytes + size));
});

EM_ASYNC_JS(int, web_readLine, (char* buffer, int capacity), {
    const bytes = await Module.webConsole.readLine(capacity);
    if (bytes === null) return -1;
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

EM_ASYNC_JS(void, web_waitForKey, (), {
    await Module.webConsole.waitForKey();
});

EM_ASYNC_JS(void, web_sleep, (unsigned milliseconds), {
    await Module.webConsole.sleep(milliseconds);
});

EM_JS(void, web_waitingAt, (const char* file, int line), {
    Module.webConsole.waitingAt(UTF8ToString(file), line);
});

EM_JS(double, web_now, (), {
    return Module.webConsole.now();
});

EM_JS(void, web_clear, (), {
    Module.webConsole.clear();
});

EM_JS(void, web_title, (const char* text), {
    Module.webConsole.title(UTF8ToString(text));
});

EM_JS(void, web_colour, (int background, int foreground), {
    Module.webConsole.colour(background, foreground);
});

EM_JS(void, web_columns, (int count), {
    Module.webConsole.columns(count);
});
// clang-format on

// A call added to the table without its crossing above fails to compile here.
namespace console::page {

#define PAGE_CALL(returns, name, parameters, arguments, waits) \
    returns name parameters { return web_##name arguments; }
#include "page_calls.h"

}  // namespace console::page

// libFuzzer target for the page-loading path of the HTML control: the input
// is a page file's bytes, loaded, laid out at the help pane's width, drawn
// into a memory surface a screen high at the top and scrolled down, and
// given the mouse moves and clicks the window passes on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "html_page.h"
#include "memory_page_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int width = 240;
    const int height = 400;
    htmlview::MemoryPageHost host(width, height);
    {
        htmlview::HtmlPage page(host);
        page.Load(std::string(reinterpret_cast<const char*>(data), size), "C:\\help");
        const int pageHeight = page.Layout(width, height);
        page.Draw(0, 0, {0, 0, width, height});
        page.Draw(0, -(pageHeight / 2), {0, 0, width, height});
        std::string link;
        for (int y = 5; y < height; y += 40) {
            page.MouseMove(20, y);
            page.ButtonDown(20, y);
            page.ButtonUp(20, y, link);
            page.OverLink();
        }
        page.MouseLeave();
        page.Layout(width / 2, height);
        page.Draw(0, 0, {0, 0, width, height});
    }
    if (host.LiveFonts() != 0)
        __builtin_trap();   // every font the page made goes back to the host
    return 0;
}

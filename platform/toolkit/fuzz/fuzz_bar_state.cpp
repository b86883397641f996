// libFuzzer entry for the command bars' stored options and bar state: the
// same readers the command bars call when they load from the registry, with
// the catalogue of bars and commands of the program's main window.
#include <cstddef>
#include <cstdint>

#include "bar_state.h"

namespace {

barstate::Catalogue ProgramCatalogue()
{
    barstate::Catalogue c;
    c.bars = {"menu128", "tool128"};
    c.commands = {32791, 32812, 57603, 32814, 57616, 57665, 57643, 57644, 57634, 57637,
                  32817, 32818, 59392, 59393, 32813, 57664, 32808, 32807, 32810, 32809};
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const barstate::Catalogue catalogue = ProgramCatalogue();
    barstate::State state;
    barstate::ReadOptions(data, size, state);
    if (barstate::ReadBarState(data, size, catalogue, state)) {
        // What was read writes back and reads again the same.
        std::string text = barstate::WriteBarState(state);
        barstate::State again;
        if (!barstate::ReadBarState(reinterpret_cast<const std::uint8_t*>(text.data()),
                                    text.size(), catalogue, again) ||
            again.bars.size() != state.bars.size() || again.used != state.used)
            __builtin_trap();
    }
    return 0;
}

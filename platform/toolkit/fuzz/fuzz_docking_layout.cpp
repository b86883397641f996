// libFuzzer target of the stored docking layouts. The input stands for the
// values under one layout's key, one "Name=value" line each; numbers are
// read the way the registry gives them (present and numeric, or missing).
// Each input goes through ReadLayout as the manager's load does, and a
// layout that is accepted is then laid out and worked on the way the
// manager works on its live one, checking that it stays valid.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "docking_layout.h"
#include "docking_layout_store.h"

namespace {

using namespace docking;

class LineSource : public LayoutValueSource {
public:
    LineSource(const std::uint8_t* data, std::size_t size)
    {
        std::string text(reinterpret_cast<const char*>(data), size);
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(at, end - at);
            std::size_t equals = line.find('=');
            if (equals != std::string::npos)
                m_values[line.substr(0, equals)] = line.substr(equals + 1);
            at = end + 1;
        }
    }

    bool ReadNumber(const char* name, std::uint32_t& value) override
    {
        auto it = m_values.find(name);
        if (it == m_values.end() || it->second.empty() || it->second.size() > 10)
            return false;
        std::uint64_t number = 0;
        for (char c : it->second) {
            if (c < '0' || c > '9')
                return false;
            number = number * 10 + std::uint64_t(c - '0');
        }
        value = std::uint32_t(number);  // a DWORD holds the low 32 bits
        return true;
    }

    bool ReadText(const char* name, std::string& value) override
    {
        auto it = m_values.find(name);
        if (it == m_values.end() || it->second.size() > MaxTextBytes)
            return false;
        value = it->second;
        return true;
    }

private:
    std::map<std::string, std::string> m_values;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LineSource source(data, size);
    DockingLayout layout;
    if (!ReadLayout(source, layout)) {
        Check(layout.groups.empty() && layout.panes.empty());
        return 0;
    }
    Check(layout.IsValid());
    std::vector<Box> boxes;
    Box rest;
    layout.Arrange(Box{0, 0, 1600, 1000}, boxes, rest);
    Check(rest.Width() >= 0 && rest.Height() >= 0);

    // The manager's operations on every pane the layout names.
    std::vector<std::uint32_t> ids;
    for (const PaneEntry& pane : layout.panes)
        ids.push_back(pane.id);
    for (std::uint32_t id : ids) {
        layout.Show(id);
        layout.Float(id, Box{10, 10, 210, 310});
        layout.Dock(id, Side(id % 4));
        if (layout.groups.size() > 1)
            layout.JoinGroup(id, 0);
        layout.Close(id);
        Check(layout.IsValid());
    }
    for (std::uint32_t id : ids)
        layout.Show(id);
    Check(layout.IsValid());
    layout.Arrange(Box{0, 0, 800, 600}, boxes, rest);
    return 0;
}

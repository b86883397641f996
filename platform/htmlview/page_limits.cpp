#include "page_limits.h"

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gumbo.h>
#include <litehtml/litehtml.h>

namespace htmlview {

namespace {

// A parse of the markup may take this long and this much memory (a fixed
// part and a part per byte of markup); real pages take a small fraction.
const auto kParseTime = std::chrono::seconds(1);
const std::size_t kParseMemoryBase = std::size_t(16) << 20;
const std::size_t kParseMemoryPerByte = 64;

// A table lays its content out about three times (smallest width, widest,
// final), so an element inside n tables costs about 3^n element layouts; this
// many such weighted element layouts take a small part of a second.
const unsigned kTablePasses = 3;
const std::uint64_t kLayoutWork = 2000000;

// Gumbo's memory for one parse: blocks cut from large chunks and freed all at
// once with the arena, so the tree is never walked to be freed (the parser's
// own release recurses once per level). Past its budget of bytes or time the
// parse is abandoned: Allocate jumps back to the parse's caller, through
// frames of the C parser only.
class ParseArena {
public:
    ParseArena(std::size_t budget, std::chrono::steady_clock::time_point deadline)
        : m_budget(budget), m_deadline(deadline)
    {
    }
    ~ParseArena()
    {
        while (m_chunk) {
            Chunk* previous = m_chunk->previous;
            std::free(m_chunk);
            m_chunk = previous;
        }
    }
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    static void* Allocate(void* self, std::size_t size) { return static_cast<ParseArena*>(self)->Take(size); }
    static void Release(void*, void*) {}

    std::jmp_buf abandon;

private:
    struct alignas(16) Chunk {
        Chunk* previous;
        std::size_t size;
    };
    static constexpr std::size_t kChunkSize = std::size_t(256) << 10;

    void* Take(std::size_t size)
    {
        if (std::chrono::steady_clock::now() > m_deadline)
            std::longjmp(abandon, 1);
        size = (size + 15) / 16 * 16;
        if (size > m_budget)
            std::longjmp(abandon, 1);
        if (!m_chunk || m_chunk->size - m_used < size) {
            const std::size_t chunkSize = sizeof(Chunk) + std::max(size, kChunkSize);
            if (chunkSize > m_budget - m_taken)
                std::longjmp(abandon, 1);
            Chunk* chunk = static_cast<Chunk*>(std::malloc(chunkSize));
            if (!chunk)
                std::longjmp(abandon, 1);
            chunk->previous = m_chunk;
            chunk->size = chunkSize;
            m_chunk = chunk;
            m_taken += chunkSize;
            m_used = sizeof(Chunk);
        }
        void* block = reinterpret_cast<char*>(m_chunk) + m_used;
        m_used += size;
        return block;
    }

    const std::size_t m_budget;
    const std::chrono::steady_clock::time_point m_deadline;
    Chunk* m_chunk = nullptr;
    std::size_t m_used = 0;    // bytes of the newest chunk handed out
    std::size_t m_taken = 0;   // bytes of all chunks
};

// The deepest element of the parsed tree, counted from 1 for the root
// element; stops counting past limit.
int ElementDepth(const GumboNode* document, int limit)
{
    int deepest = 0;
    std::vector<std::pair<const GumboNode*, int>> pending{{document, 0}};
    while (!pending.empty() && deepest <= limit) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            children = &node->v.element.children;
            deepest = std::max(deepest, depth);
        }
        if (children)
            for (unsigned i = 0; i < children->length; ++i)
                pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), depth + 1);
    }
    return deepest;
}

bool IsTableBox(litehtml::style_display display)
{
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

bool IsRowGroup(litehtml::style_display display)
{
    return display == litehtml::display_table_row_group || display == litehtml::display_table_header_group ||
           display == litehtml::display_table_footer_group;
}

// Whether an element of this display, inside a parent of that display, lays
// out a table of its own: a table box, or a part of a table (row, cell, ...)
// that is not inside the box it belongs in, which stands for a table of its
// own as in CSS.
bool StartsTable(litehtml::style_display display, litehtml::style_display parent)
{
    switch (display) {
    case litehtml::display_table:
    case litehtml::display_inline_table:
        return true;
    case litehtml::display_table_row_group:
    case litehtml::display_table_header_group:
    case litehtml::display_table_footer_group:
    case litehtml::display_table_caption:
    case litehtml::display_table_column_group:
        return !IsTableBox(parent);
    case litehtml::display_table_column:
        return !IsTableBox(parent) && parent != litehtml::display_table_column_group;
    case litehtml::display_table_row:
        return !IsTableBox(parent) && !IsRowGroup(parent);
    case litehtml::display_table_cell:
        return parent != litehtml::display_table_row;
    default:
        return false;
    }
}

}  // namespace

bool MarkupNestingFits(const char* html, std::size_t length)
{
    ParseArena arena(kParseMemoryBase + kParseMemoryPerByte * length,
                     std::chrono::steady_clock::now() + kParseTime);
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = ParseArena::Allocate;
    options.deallocator = ParseArena::Release;
    options.userdata = &arena;
    options.max_errors = 0;   // the errors are not read; each would copy the open elements
    if (setjmp(arena.abandon) != 0)
        return false;
    const GumboOutput* output = gumbo_parse_with_options(&options, html, length);
    return ElementDepth(output->document, kMaxElementDepth) <= kMaxElementDepth;
}

bool LayoutWorkFits(const std::shared_ptr<litehtml::element>& root)
{
    struct Pending {
        litehtml::element::ptr element;
        int tables;   // tables this element is inside or lays out
    };
    std::uint64_t work = 0;
    std::vector<Pending> pending;
    if (root)
        pending.push_back({root, StartsTable(root->get_display(), litehtml::display_block) ? 1 : 0});
    while (!pending.empty()) {
        const Pending item = std::move(pending.back());
        pending.pop_back();
        if (item.tables > kMaxTableDepth)
            return false;
        std::uint64_t weight = 1;
        for (int i = 0; i < item.tables; ++i)
            weight *= kTablePasses;
        work += weight;
        if (work > kLayoutWork)
            return false;
        const litehtml::style_display display = item.element->get_display();
        const int count = int(item.element->get_children_count());
        for (int i = 0; i < count; ++i) {
            litehtml::element::ptr child = item.element->get_child(i);
            if (child) {
                const int tables = item.tables + (StartsTable(child->get_display(), display) ? 1 : 0);
                pending.push_back({std::move(child), tables});
            }
        }
    }
    return true;
}

}  // namespace htmlview

// The limits a page must keep before the engine lays it out. The engine
// recurses once per level of element nesting and its table layout takes time
// exponential in the nesting of tables, so a hostile or broken page could
// take the stack or minutes; no real page comes near these limits. Native
// code: the second check reads litehtml's element tree.
#pragma once

#include <cstddef>
#include <memory>

namespace litehtml {
class element;
}

namespace htmlview {

// Element nesting a page may have, <html> counted as the first level.
constexpr int kMaxElementDepth = 64;
// Nesting of tables (table boxes of any kind, including the ones style
// sheets make of other elements).
constexpr int kMaxTableDepth = 8;

// Parses the markup (length bytes of UTF-8) into a tree of its own, without
// recursion and within a bounded time and memory, and answers whether its
// elements nest at most kMaxElementDepth deep. Run before the engine parses.
bool MarkupNestingFits(const char* html, std::size_t length);

// Answers whether the styled element tree below root nests tables at most
// kMaxTableDepth deep and is small enough, weighted by the passes its tables
// make over their content, to be laid out in well under a second.
bool LayoutWorkFits(const std::shared_ptr<litehtml::element>& root);

}  // namespace htmlview

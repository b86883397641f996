// TableCell: a table cell (td, th) whose row and column spans are held to
// the limits of HTML (1 to 1000 columns, 1 to 65534 rows). The engine reads
// a span with atoi and sizes its grid by it: a span past the range of int
// crashes it, a huge one exhausts memory. Native code: includes litehtml.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>
#include <litehtml/el_td.h>

namespace htmlview {

class TableCell : public litehtml::el_td {
public:
    explicit TableCell(const std::shared_ptr<litehtml::document>& doc);

    void set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* val) override;
};

// A span attribute's value held to 1..limit: leading spaces and digits are
// read as a whole number (as the engine does), saturating instead of
// overflowing; no digits or 0 give 1.
std::string ClampSpan(const char* value, long limit);

}  // namespace htmlview

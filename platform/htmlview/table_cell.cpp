/*
 * Holds a cell's colspan to 1..1000 and rowspan to 1..65534: set_attr hands the engine ClampSpan's
 * text for those two names and passes other attributes through.
 */
#include "table_cell.h"

#include <cctype>
#include <cstring>
#include <string>

namespace htmlview {

std::string ClampSpan(const char* value, long limit)
{
    long span = 0;
    const char* p = value ? value : "";
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+')
        ++p;
    // Stops once span passes limit, so it cannot overflow: with limit 1000, "99999" reads 9999,
    // stops, and is clamped to 1000.
    for (; std::isdigit(static_cast<unsigned char>(*p)) && span <= limit; ++p)
        span = span * 10 + (*p - '0');
    if (span < 1)
        span = 1;
    if (span > limit)
        span = limit;
    return std::to_string(span);
}

TableCell::TableCell(const std::shared_ptr<litehtml::document>& doc) : litehtml::el_td(doc) {}

void TableCell::set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* val)
{
    if (name && !std::strcmp(name, "colspan"))
        litehtml::el_td::set_attr(name, ClampSpan(val, 1000).c_str());
    else if (name && !std::strcmp(name, "rowspan"))
        litehtml::el_td::set_attr(name, ClampSpan(val, 65534).c_str());
    else
        litehtml::el_td::set_attr(name, val);
}

}  // namespace htmlview

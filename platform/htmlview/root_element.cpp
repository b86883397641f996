#include "root_element.h"

namespace htmlview {

namespace {

// The display a root element of display takes: block for every part of a
// table (row group, row, cell, column, caption), display itself otherwise.
litehtml::style_display RootDisplay(litehtml::style_display display)
{
    switch (display) {
    case litehtml::display_table_caption:
    case litehtml::display_table_cell:
    case litehtml::display_table_column:
    case litehtml::display_table_column_group:
    case litehtml::display_table_footer_group:
    case litehtml::display_table_header_group:
    case litehtml::display_table_row:
    case litehtml::display_table_row_group:
        return litehtml::display_block;
    default:
        return display;
    }
}

}  // namespace

RootElement::RootElement(const std::shared_ptr<litehtml::document>& doc) : litehtml::html_tag(doc) {}

void RootElement::parse_styles(bool is_reparse)
{
    // The engine notes a table part for its repair as it styles it, and reads
    // the display when it repairs, after the whole page is styled.
    litehtml::html_tag::parse_styles(is_reparse);
    m_display = RootDisplay(m_display);
}

}  // namespace htmlview

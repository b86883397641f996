// RootElement: the page's root element (html), which is never a part of a
// table. The engine wraps every table row and cell whose parent is not of
// the right kind into an anonymous parent box, reading the parent first: a
// style sheet that makes the root a row or a cell (html { display:
// table-cell }, * { display: table-row }) has it read a parent the root has
// not got, and the engine crashes while it builds the page. As in CSS, the
// root's box is made a block instead. Native code: includes litehtml.
#pragma once

#include <memory>

#include <litehtml/litehtml.h>

namespace htmlview {

class RootElement : public litehtml::html_tag {
public:
    explicit RootElement(const std::shared_ptr<litehtml::document>& doc);

    void parse_styles(bool is_reparse = false) override;
};

}  // namespace htmlview

// The style every page starts from: the usual look of HTML elements (blocks,
// headings, lists, tables, links), before the page's own styles.
#pragma once

namespace htmlview {

extern const char kDefaultStyleSheet[];

}  // namespace htmlview

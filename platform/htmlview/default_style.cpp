/*
 * A fixed CSS text of default element styles, declared extern in the header so other code can read
 * it as one null-terminated string. It hides head-only elements, makes structural elements blocks
 * with the usual margins, sizes and spaces headings, indents lists and picks their markers,
 * underlines links that have an href, and gives table parts their table display types.
 */
#include "default_style.h"

namespace htmlview {

// A raw string literal, so the quoted font family needs no escaping. Nested lists lose their
// vertical margins, and a ul inside any list uses circle markers. A table with a border attribute
// gets an outset border, and its cells get inset gray ones.
const char kDefaultStyleSheet[] = R"css(
html { display: block; }
head, style, script, title, meta, link, base { display: none; }
body { display: block; margin: 8px; }

address, article, aside, blockquote, center, dd, div, dl, dt, fieldset, figure, figcaption,
footer, form, header, hr, main, nav, ol, p, pre, section, ul, li { display: block; }
p, dl, blockquote, figure, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
center { text-align: center; }
address, cite, em, i, var, dfn { font-style: italic; }
b, strong, th { font-weight: bold; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
pre, code, kbd, samp, tt { font-family: "Courier New", monospace; }
pre { white-space: pre; }
hr { border: 1px inset; margin: 0.5em auto; height: 0; }

h1 { display: block; font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { display: block; font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { display: block; font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4 { display: block; font-weight: bold; margin: 1.33em 0; }
h5 { display: block; font-size: 0.83em; font-weight: bold; margin: 1.67em 0; }
h6 { display: block; font-size: 0.67em; font-weight: bold; margin: 2.33em 0; }

ul, ol { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ol ol, ul ol { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }

a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }

img { display: inline-block; }

table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
table[border] td, table[border] th { border: 1px inset gray; }
table[border] { border: 1px outset gray; }
)css";

}  // namespace htmlview

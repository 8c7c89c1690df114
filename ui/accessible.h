#pragma once

// What a screen reader learns of our own widget classes beyond their names.

#include <QAccessible>

namespace wg {

// Qt's accessibility knows only Qt's own classes: a widget of a class of ours
// is read as its nearest Qt base, and one derived straight from QWidget as a
// filler, which screen readers pass over. From the call on, every widget of
// the class `className` (as moc names it, namespace and all) is read with
// `role`. Call it before a screen reader can have asked for such a widget:
// Qt keeps the first reading of each widget for its lifetime.
void setAccessibleRole(const char *className, QAccessible::Role role);

} // namespace wg

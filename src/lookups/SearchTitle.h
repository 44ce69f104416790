#pragma once

class QLabel;
class QWidget;

namespace lookups {

/// The large title of the search windows with its shadow behind it (the
/// shadow label a little lower and to the right, in grey): one widget for
/// the form's layout, holding both labels.
QWidget *titleWithShadow(QWidget *form, QLabel *title, QLabel *shadow);

} // namespace lookups

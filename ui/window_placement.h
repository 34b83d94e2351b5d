#pragma once

#include <QRect>
#include <QSize>

namespace vufelor::ui {

// Where a second window of the wanted size opens beside its owner, frames included: to the right
// of it, else to the left, `gap` apart and level with its top, so that it hides none of the owner;
// scaled down, keeping its proportions, to the room on the wider side where it does not fit
// whole but at least half of it does. Only where even that room is too narrow does it overlap the
// owner, as little as it can: against the screen's edge on the side with more room. Always within
// the available geometry (the screen less its task bars), shrunk to it if it is larger.
QRect BesideOwner(const QRect& owner, QSize wanted, const QRect& available, int gap);

} // namespace vufelor::ui

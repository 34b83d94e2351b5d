#include "ui/window_placement.h"

#include <algorithm>

namespace vufelor::ui {

QRect BesideOwner(const QRect& owner, QSize wanted, const QRect& available, int gap) {
    QSize size = wanted.boundedTo(available.size());
    const int rightRoom = available.right() - owner.right() - gap;
    const int leftRoom = owner.left() - available.left() - gap;
    const bool right = rightRoom >= leftRoom;
    const int room = std::max(rightRoom, leftRoom);
    if (size.width() > room && 2 * room >= size.width()) {
        // Scaled, not only narrowed: the plot scales its text with the window, so the notes
        // under it keep fitting its width.
        size = QSize(room, size.height() * room / size.width());
    }
    int x = 0;
    if (size.width() <= rightRoom) {
        x = owner.right() + 1 + gap;
    } else if (size.width() <= leftRoom) {
        x = owner.left() - gap - size.width();
    } else {
        x = right ? available.right() + 1 - size.width() : available.left();
    }
    const int y = std::clamp(owner.top(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

} // namespace vufelor::ui

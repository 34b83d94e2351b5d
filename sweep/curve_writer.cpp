/*
 * Formats a curve as plain text lines, comment first, with numbers written by calc::ExactText.
 */
#include "sweep/curve_writer.h"

#include "calc/number_text.h"

namespace vufelor::sweep {

std::string ZmaText(const Curve& curve, std::string_view comment) {
    std::string text;
    while (!comment.empty()) {
        const std::size_t end = comment.find('\n');
        // Each line gets its own asterisk, or ReadCurve could take it for data; a final line feed
        // adds no empty comment line.
        text += "* " + std::string(comment.substr(0, end)) + "\n";
        comment = end == std::string_view::npos ? std::string_view() : comment.substr(end + 1);
    }
    for (const CurvePoint& p : curve.points) {
        text += calc::ExactText(p.frequency) + " " + calc::ExactText(p.magnitude) + " " +
                calc::ExactText(p.phase) + "\n";
    }
    return text;
}

} // namespace vufelor::sweep

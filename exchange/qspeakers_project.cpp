#include "exchange/qspeakers_project.h"

#include "calc/number_text.h"
#include "exchange/export_refused.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace vufelor::exchange {
namespace {

QString Number(long double value, const char* quantity) {
    const double rounded = static_cast<double>(value);
    if (!std::isfinite(rounded)) {
        throw ExportRefused(ExportRefused::Reason::NotComputable, quantity);
    }
    return QString::fromStdString(calc::ExactPlainText(rounded));
}

void CheckModelName(const std::string& name) {
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (control) {
        throw ExportRefused(ExportRefused::Reason::NameNotAllowed, QSpeakersFormatName);
    }
}

// The total Q of a closed box that the sealed box starts at: the flattest response (Butterworth).
constexpr long double StartingQtc = 0.70710678118654752L;

// The closed box whose Qtc is the flattest, in litres to a tenth: Vb = Vas/((Qtc/Qts)² − 1). A
// driver with Qts at or above that Qtc reaches it in no closed box; it starts in a box of its own
// Vas (Qtc = Qts·√2). QSpeakers draws the box as soon as it opens, so the first graph means
// something before the user sizes a box.
QString SealedVolume(const ExportedDriver& d) {
    const long double vas = d.Vas * 1000.0L; // L
    const long double ratio = StartingQtc / d.Qts;
    const long double litres = d.Qts > 0 && d.Qts < StartingQtc ? vas / (ratio * ratio - 1) : vas;
    const long double tenths = std::round(litres * 10);
    return tenths > 0 ? Number(tenths / 10, "Vas") : QStringLiteral("0.01");
}

// QSpeakers' new-project boxes, the sealed one sized for the driver; the ported and bandpass
// boxes keep QSpeakers' defaults until its optimizer sizes them.
void WriteStartingBoxes(QXmlStreamWriter& xml, const ExportedDriver& d) {
    const auto sealed = [&xml](const char* volume) {
        xml.writeEmptyElement("box");
        xml.writeAttribute("type", "sealed");
        xml.writeAttribute("volume", volume);
    };
    const auto ported = [&xml, &sealed] {
        xml.writeStartElement("box");
        xml.writeAttribute("res", "1");
        xml.writeAttribute("type", "ported");
        sealed("0.01");
        xml.writeEmptyElement("port");
        xml.writeAttribute("num", "1");
        xml.writeAttribute("diam", "0");
        xml.writeAttribute("width", "0");
        xml.writeAttribute("len", "0");
        xml.writeAttribute("slot", "0");
        xml.writeEndElement();
    };
    const QString sealedVolume = SealedVolume(d);
    sealed(qUtf8Printable(sealedVolume));
    ported();
    xml.writeStartElement("box");
    xml.writeAttribute("type", "bandpass");
    sealed("0.1");
    ported();
    xml.writeEndElement();
}

} // namespace

std::string QSpeakersProject(const ExportedDriver& d) {
    CheckModelName(d.Model);

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeDTD("<!DOCTYPE QSpeakersProject>");
    xml.writeStartElement("project");

    xml.writeEmptyElement("speaker");
    xml.writeAttribute("vendor", "");
    xml.writeAttribute("model", QString::fromStdString(d.Model));
    xml.writeAttribute("fs", Number(d.Fs, "Fs"));
    xml.writeAttribute("vas", Number(d.Vas * 1000.0L, "Vas"));
    xml.writeAttribute("re", Number(d.Re, "Re"));
    xml.writeAttribute("qts", Number(d.Qts, "Qts"));
    xml.writeAttribute("sd", Number(d.Sd, "Sd"));
    xml.writeAttribute("xmax", "0");
    xml.writeAttribute("z", "0");
    xml.writeAttribute("le", Number(d.Le * 1000.0L, "Le"));
    xml.writeAttribute("qms", Number(d.Qms, "Qms"));
    xml.writeAttribute("qes", Number(d.Qes, "Qes"));
    xml.writeAttribute("spl", Number(d.Spl1W, "SPL"));
    xml.writeAttribute("pe", "0");
    xml.writeAttribute("bl", Number(d.Bl, "Bl"));
    xml.writeAttribute("dia", "0");
    xml.writeAttribute("vc", "1");

    WriteStartingBoxes(xml, d);
    xml.writeEmptyElement("layout");
    xml.writeAttribute("sibling", "1");
    xml.writeEmptyElement("state");
    xml.writeAttribute("tab", "0");
    xml.writeEndElement();
    xml.writeEndDocument();
    // Auto-formatting starts the document with a line break; QSpeakers' own files start with
    // the DOCTYPE.
    if (bytes.startsWith('\n')) {
        bytes.remove(0, 1);
    }
    return bytes.toStdString();
}

} // namespace vufelor::exchange

#include "exchange/qspeakers_project.h"

#include "exchange/export_refused.h"
#include "exchange/plain_number.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace vufelor {
namespace {

QString Number(long double value, const char* quantity) {
    const double rounded = static_cast<double>(value);
    if (!std::isfinite(rounded))
        throw ExportRefused(ExportRefused::Reason::NotComputable, quantity);
    return QString::fromStdString(PlainNumber(rounded));
}

void CheckModelName(const std::string& name) {
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (control)
        throw ExportRefused(ExportRefused::Reason::NameNotAllowed, QSpeakersFormatName);
}

// QSpeakers' defaults for a new project: it draws them until the user sizes a box.
void WriteStartingBoxes(QXmlStreamWriter& xml) {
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
    sealed("0.01");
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

    WriteStartingBoxes(xml);
    xml.writeEmptyElement("layout");
    xml.writeAttribute("sibling", "1");
    xml.writeEmptyElement("state");
    xml.writeAttribute("tab", "0");
    xml.writeEndElement();
    xml.writeEndDocument();
    // Auto-formatting starts the document with a line break; QSpeakers' own files start with
    // the DOCTYPE.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    return bytes.toStdString();
}

} // namespace vufelor

/*
 * Runs one modal dialog that holds Qt's font dialog and a colour button, and hands both choices
 * back together. An answerer, when set, takes the place of the whole dialog.
 */
#include "FontColorChooser.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
FontColorChooser::Answerer g_answerer;

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

void FontColorChooser::SetAnswerer(Answerer answerer) { g_answerer = std::move(answerer); }

bool FontColorChooser::Choose(QWidget* parent, QFont& font, COLORREF& colour)
{
    if (g_answerer) return g_answerer(font, colour);
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* fonts = new QFontDialog(font, &dialog);
    // Without its own buttons and as a plain widget, the font dialog sits in this layout instead
    // of opening as a second window.
    fonts->setOptions(QFontDialog::NoButtons);
    fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(fonts);
    QColor chosen = ToQColor(colour);
    auto* row = new QHBoxLayout;
    auto* colourButton = new QPushButton(QObject::tr("&Colour..."), &dialog);
    // Holds chosen by reference, so each call shows the colour as it is now.
    auto paint = [colourButton, &chosen] {
        colourButton->setStyleSheet(QString("QPushButton { color: %1; }").arg(chosen.name()));
    };
    paint();
    QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&] {
        const QColor c = QColorDialog::getColor(chosen, &dialog);
        // A cancelled colour dialog returns an invalid colour; the earlier choice then stays.
        if (c.isValid()) chosen = c;
        paint();
    });
    row->addWidget(colourButton);
    row->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    row->addWidget(buttons);
    layout->addLayout(row);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Reached after OK alone, so Cancel leaves the caller's font and colour untouched. The
    // embedded dialog is never accepted itself, hence currentFont and not selectedFont.
    font = fonts->currentFont();
    colour = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

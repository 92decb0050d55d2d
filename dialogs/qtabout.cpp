/*
 * Builds the credits dialog entirely in its constructor: a titled group with two link labels, a
 * separator and a quotation, above an OK button. Parents own the widgets, so nothing is deleted by
 * hand. The window's size is frozen once the layouts are filled.
 */
#include "qtabout.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QLabel *linkLabel(const QString &target, const QString &text, QWidget *parent)
{
    // Only the text is escaped; the target goes into the quoted attribute as it is and must
    // already suit it. Passing both to one arg() call keeps a percent sequence in the target from
    // being taken for a placeholder.
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped()), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Clicked links go to the desktop's handler instead of being emitted as linkActivated.
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

QtAbout::QtAbout(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("About"));

    auto *group = new QGroupBox(QLatin1Char(' ') + QCoreApplication::applicationName() + QLatin1Char(' '), this);

    // The project has no home page of its own: the credit names it and links
    // to the toolkit it is made with, the second line to the technique shown.
    QLabel *author = linkLabel(QStringLiteral("https://www.qt.io/"),
                               QStringLiteral("The Trophex project, made with Qt"), group);
    // The label hands out its font read-only, so a copy is changed and set again.
    QFont authorFont = author->font();
    authorFont.setWeight(QFont::Bold);
    author->setFont(authorFont);

    QLabel *publication = linkLabel(QStringLiteral("https://en.wikipedia.org/wiki/Cube_mapping"),
                                    QStringLiteral("Cube mapping, the technique behind the reflections"), group);

    auto *separator = new QFrame(group);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *quotation = new QLabel(tr("\u201CIf you can meet with Triumph and Disaster\n"
                                    "And treat those two impostors just the same\u201D"),
                                 group);
    quotation->setAlignment(Qt::AlignCenter);
    QFont quotationFont = quotation->font();
    quotationFont.setStyle(QFont::StyleItalic);
    quotation->setFont(quotationFont);

    auto *attribution = new QLabel(tr("(Rudyard Kipling)"), group);
    attribution->setAlignment(Qt::AlignCenter);

    auto *groupLayout = new QGridLayout(group);
    groupLayout->addWidget(author, 0, 0);
    groupLayout->addWidget(publication, 1, 0);
    groupLayout->addWidget(separator, 2, 0);
    groupLayout->addWidget(quotation, 3, 0);
    groupLayout->addWidget(attribution, 4, 0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Closing a shown dialog this way rejects it, which also ends a modal exec().
    connect(ok, &QPushButton::clicked, this, [this] { close(); });

    auto *layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0);
    layout->addWidget(buttons, 1, 0);

    // Must follow the complete layout: the size computed here from its contents becomes the fixed
    // one, and widgets added later would have to squeeze into it.
    adjustSize();
    setFixedSize(width(), height());
}

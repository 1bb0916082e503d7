#include "app/desktop.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

QString QtDesktop::ChooseFile(QWidget* parent, const FileDialog& dialog) {
    int filter = 0;
    return ChooseFileAndFilter(parent, dialog, filter);
}

QString QtDesktop::ChooseFileAndFilter(QWidget* parent, const FileDialog& dialog, int& filter) {
    QFileDialog box(parent, dialog.title);
    const bool open = dialog.kind == FileDialog::Kind::Open;
    box.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The open dialog takes a typed name of a file that does not exist; the save dialogs
    // replace an existing file without asking.
    box.setFileMode(QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setNameFilters(dialog.filters);
    box.selectNameFilter(dialog.filters.value(0));
    // An existing file opens as typed, extension or not; the suffix is only for a new name.
    if (!open) box.setDefaultSuffix(dialog.defaultSuffix);
    if (!dialog.fileName.isEmpty()) box.selectFile(dialog.fileName);
    if (dialog.suffixFollowsFilter) {
        // "SVG drawings [*.svg] (*.svg)" adds ".svg" to a name typed without an extension, and
        // a proposed "name.png" becomes "name.svg", so the name shows what will be written.
        const auto suffixOf = [](const QString& filter) {
            const QRegularExpressionMatch pattern =
                QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)\\)$")).match(filter);
            return pattern.hasMatch() ? pattern.captured(1) : QString();
        };
        QObject::connect(&box, &QFileDialog::filterSelected, &box, [&box, &dialog, suffixOf](const QString& selected) {
            const QString suffix = suffixOf(selected);
            if (suffix.isEmpty()) return;
            box.setDefaultSuffix(suffix);
            const QFileInfo typed(box.selectedFiles().value(0));
            for (const QString& other : dialog.filters) {
                const QString old = suffixOf(other);
                if (!old.isEmpty() && old != suffix && typed.suffix().compare(old, Qt::CaseInsensitive) == 0) {
                    box.selectFile(typed.completeBaseName() + u'.' + suffix);
                    break;
                }
            }
        });
    }
    filter = 0;
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
    filter = static_cast<int>(std::max<qsizetype>(0, dialog.filters.indexOf(box.selectedNameFilter())));
    const QString chosen = box.selectedFiles().constFirst();
    if (!open || dialog.defaultSuffix.isEmpty() || QFileInfo::exists(chosen) || QFileInfo(chosen).fileName().contains(u'.'))
        return chosen;
    return chosen + u'.' + dialog.defaultSuffix;
}

bool QtDesktop::ChoosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog box(&printer, parent);
    return box.exec() == QDialog::Accepted;
}

Answer QtDesktop::Ask(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Cancel;
}

void QtDesktop::Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text) {
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);  // "<CR>" in the help text is text, not a tag
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

ClockTexts QtDesktop::Now() {
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(clock_.date(), QLocale::ShortFormat);
    const QString time = locale.toString(clock_.time(), QLocale::LongFormat);
    return {date.toLatin1().toStdString(), time.toLatin1().toStdString()};
}

void QtDesktop::Terminate() {
    QCoreApplication::exit(0);
}

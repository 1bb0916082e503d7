// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform/desktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QAbstractFileIconProvider>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>

#include "app/platform/native_names.h"
#include "app/platform/platform.h"

namespace {

// With its details hidden the dialog shows and reports a filter without its pattern:
// "PNG images [*.png]" for "PNG images [*.png] (*.png)".
int FilterIndex(const QStringList& filters, const QString& shown) {
    for (int i = 0; i < filters.size(); ++i) {
        const qsizetype pattern = filters[i].lastIndexOf(QLatin1String(" ("));
        if (filters[i] == shown || (pattern >= 0 && filters[i].left(pattern) == shown)) return i;
    }
    return 0;
}

// "svg" for a filter whose pattern is "(*.svg)"; empty for any other pattern.
QString SuffixOf(const QString& filter) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)\\)$")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The longest file name the systems take, in bytes.
constexpr qsizetype kLongestName = 255;

// Qt's icon provider guesses a file's type from its content where the name does not tell it:
// listing a folder (or completing a typed name) then opened and read every such file, and a
// file whose read blocks (a FIFO without a writer, /proc/kmsg) hung the dialog. This one goes by
// the name and the kind alone and reads nothing.
class NameOnlyIcons final : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }
};

// While a dialog is open its window has the keyboard; when it closes the window that opened it
// gets it back, with the focus where it was. A window manager does that by itself; without one
// the window stayed inactive, so that typing still reached the editor but no key of the
// window's commands (F-keys, Ctrl+Tab, Esc) worked until a click.
class GiveBackFocus {
public:
    explicit GiveBackFocus(QWidget* parent)
        : window_(parent ? parent->window() : nullptr), focus_(QApplication::focusWidget()) {}
    ~GiveBackFocus() {
        if (!window_ || !window_->isVisible()) return;
        window_->activateWindow();
        if (focus_ && focus_->window() == window_) focus_->setFocus(Qt::OtherFocusReason);
    }
    GiveBackFocus(const GiveBackFocus&) = delete;
    GiveBackFocus& operator=(const GiveBackFocus&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

}  // namespace

QString QtDesktop::ChooseFile(QWidget* parent, const FileDialog& dialog, int* filter) {
    const GiveBackFocus giveBack(parent);
    QFileDialog box(parent, dialog.title);
    const bool open = dialog.kind == FileDialog::Kind::Open;
    box.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The open dialog takes a typed name of a file that does not exist; the save dialogs'
    // question before replacing a file is the window's own (ConfirmReplace), which knows the
    // file a command wrote last and asks nothing then.
    box.setFileMode(QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite);
    box.setOption(QFileDialog::HideNameFilterDetails);
    // Nothing listed is read: no content-guessed icons or types, no folder's own icon file.
    NameOnlyIcons icons;
    icons.setOptions(QAbstractFileIconProvider::DontUseCustomDirectoryIcons);
    box.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    box.setIconProvider(&icons);
    box.setNameFilters(dialog.filters);
    box.selectNameFilter(dialog.filters.value(0));
    if (!dialog.fileName.isEmpty()) box.selectFile(dialog.fileName);
    // The suffix is added here, not by the dialog, which would add it to every name typed
    // without one: "tbl" would become "tbl.txt" although "tbl" is the table's own file.
    QString suffix = dialog.defaultSuffix;
    if (dialog.suffixFollowsFilter) {
        // "SVG drawings [*.svg] (*.svg)" adds ".svg" to a name typed without an extension. (The
        // dialog itself already swaps the ending of a name that has one.)
        QObject::connect(&box, &QFileDialog::filterSelected, &box, [&suffix, &dialog](const QString& shown) {
            const QString chosen = SuffixOf(dialog.filters.value(FilterIndex(dialog.filters, shown)));
            if (!chosen.isEmpty()) suffix = chosen;
        });
    }
    if (filter != nullptr) *filter = 0;
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
    if (filter != nullptr) *filter = FilterIndex(dialog.filters, box.selectedNameFilter());
    const QString chosen = NameOfShownFile(box.selectedFiles().constFirst());
    // A name that exists (a file, a FIFO, a device, a link) is used as it stands, in every
    // dialog; the suffix is only for a new name typed without an extension, and not where it
    // would make the name longer than the system takes.
    if (suffix.isEmpty() || NameTaken(chosen) || QFileInfo(chosen).fileName().contains(u'.')) return chosen;
    if (qsizetype(NativeName(QFileInfo(chosen).fileName()).size()) + 1 + suffix.size() > kLongestName) return chosen;
    return chosen + u'.' + suffix;
}

bool QtDesktop::ChoosePrinter(QWidget* parent, QPrinter& printer, PrintOptions& options) {
    const GiveBackFocus giveBack(parent);
    QPrintDialog box(&printer, parent);
    auto* tab = new PrintOptionsTab(options);  // the dialog takes it over
    box.setOptionTabs({tab});
    if (box.exec() != QDialog::Accepted) return false;
    options = tab->Options();
    return true;
}

bool QtDesktop::CanPrint() { return !PrintDialogNeedsPrinter() || !QPrinterInfo::availablePrinterNames().isEmpty(); }

Answer QtDesktop::Ask(QWidget* parent, const QString& caption, const QString& text) {
    const GiveBackFocus giveBack(parent);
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

bool QtDesktop::ConfirmReplace(QWidget* parent, const QString& path) {
    const GiveBackFocus giveBack(parent);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vorlix"), ReplaceQuestion(path), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDesktop::Show(QWidget* parent, MessageKind kind, const QString& caption, const QString& text) {
    // A box stands over its window: one that has never been on screen (a table named at start
    // that cannot be read) comes up first.
    if (parent && !parent->window()->windowHandle()) parent->window()->show();
    const GiveBackFocus giveBack(parent);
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
    terminated_ = true;
    QCoreApplication::exit(0);
}

QString ReplaceQuestion(const QString& path) {
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path);
}

bool Desktop::ConfirmReplace(QWidget* parent, const QString& path) {
    return Ask(parent, QStringLiteral("Vorlix"), ReplaceQuestion(path)) == Answer::Yes;
}

bool Desktop::RunModal(QDialog& dialog) {
    const GiveBackFocus giveBack(dialog.parentWidget());
    return dialog.exec() == QDialog::Accepted;
}

// Printing to a PDF file through the print dialog, and a failed print that says why.
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/widgets/print_dialog.h"
#include "ui/widgets/prompts.h"

namespace {

// Errors are collected instead of shown, so a failed print cannot stop the test at a message box.
struct PrintToPdf : ::testing::Test {
    QStringList errors;
    void SetUp() override {
        vx::ui::resetPrompts();
        vx::ui::prompts().error = [this](QWidget*, const QString&, const QString& text) { errors << text; };
    }
    void TearDown() override { vx::ui::resetPrompts(); }

    static QImage photo() {
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(QColor(200, 40, 20));
        return img;
    }
};

TEST_F(PrintToPdf, ThePrintButtonWritesAReadablePdfWithOnePage) {
    const QString file = QString::fromStdString(vx::test::scratchDir("print_pdf") + "/out.pdf");
    // Removes a file left by an earlier run, so that what is read below was written by this print.
    QFile::remove(file);
    vx::ui::PrintDialog dlg;
    dlg.setPicture(photo());
    // Set on the dialog's own printer before the button is clicked, so the job goes to the file
    // and needs no real printer.
    dlg.printer()->setOutputFormat(QPrinter::PdfFormat);
    dlg.printer()->setOutputFileName(file);
    dlg.findChild<QPushButton*>("OkButton")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(dlg.printError().isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // The character after "Page" is part of each pattern, so the "/Type /Pages" node of the page
    // tree is not counted.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1)
        << "expected exactly one page object";
    EXPECT_TRUE(pdf.contains("/Subtype /Image")) << "the picture is not on the page";
    // The title may be stored as UTF-16, which starts with the bytes FE FF, or as plain text.
    EXPECT_TRUE(pdf.contains("/Title (\xFE\xFF") || pdf.contains("Vexlane")) << "the job title is missing";
}

TEST_F(PrintToPdf, AFailedPrintShowsTheReasonAndTheDialogStaysOpen) {
    const std::string dir = vx::test::scratchDir("print_pdf_fail");
    vx::ui::PrintDialog dlg;
    dlg.setPicture(photo());
    dlg.printer()->setOutputFormat(QPrinter::PdfFormat);
    // None of the folders below the scratch directory exists, so the file cannot be created.
    dlg.printer()->setOutputFileName(QString::fromStdString(dir + "/no/such/folder/out.pdf"));
    dlg.findChild<QPushButton*>("OkButton")->click();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("out.pdf")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("neexistuje"))) << errors[0].toStdString();
    // The text shown to the user and the one kept by the dialog must be the same.
    EXPECT_EQ(dlg.printError(), errors[0]);
}

TEST_F(PrintToPdf, AMarginThatLeavesNoRoomIsReportedNotPrinted) {
    const QString file = QString::fromStdString(vx::test::scratchDir("print_pdf_margin") + "/out.pdf");
    // An old file would make the last check fail even if nothing was printed.
    QFile::remove(file);
    vx::ui::PrintDialog dlg;
    dlg.setPicture(photo());
    dlg.printer()->setOutputFormat(QPrinter::PdfFormat);
    dlg.printer()->setOutputFileName(file);
    EXPECT_TRUE(dlg.findChild<QPushButton*>("SetupButton") != nullptr);
    EXPECT_TRUE(dlg.findChild<QPushButton*>("PageSetupButton") != nullptr);
    // With both side margins at their maximum no width is left for the picture.
    dlg.MarginLeft->setValue(dlg.MarginLeft->maximum());
    dlg.MarginRight->setValue(dlg.MarginRight->maximum());
    // Calls printTo() directly, without the button, so the refusal is read from its return value
    // and from printError().
    EXPECT_FALSE(dlg.printTo(*dlg.printer()));
    EXPECT_FALSE(dlg.printError().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace

#pragma once

#include "render/pagesetup.h"
#include "ui/batchwindow.h"

class QCheckBox;
class QComboBox;
class QPrintPreviewDialog;
class QPrinter;
class QDoubleSpinBox;
class QRadioButton;

namespace cadengine {

// The batch printing tool: drawings on a printer from the system's list, or
// into PDF files, on a paper, portrait or landscape, fitted or at a scale.
class BatchPrintWindow : public BatchWindow {
    Q_OBJECT
public:
    explicit BatchPrintWindow(QWidget *frame);

    // Empty: print to PDF files.
    void setPrinter(const QString &name);
    QString printer() const;
    void setPage(const PageSetup &page);
    PageSetup page() const;

    QComboBox *printerBox() const { return m_printer; }
    QCheckBox *monochromeBox() const { return m_monochrome; }
    QDoubleSpinBox *marginBox() const { return m_margin; }

    // Shows the selected drawing (or the first) as it will be printed; the
    // dialog's own button prints it. Null when the list is empty.
    QPrintPreviewDialog *preview();
    // The selected drawing (or the first) on that printer, with the window's options.
    bool printSelected(QPrinter &printer, QString &error);

protected:
    std::unique_ptr<BatchJob> createJob(QString &error) override;

private:
    QComboBox *m_printer;
    QComboBox *m_paper;
    QComboBox *m_orientation;
    QRadioButton *m_fit;
    QRadioButton *m_scaled;
    QDoubleSpinBox *m_scale;
    QCheckBox *m_monochrome;
    QDoubleSpinBox *m_margin;
};

} // namespace cadengine

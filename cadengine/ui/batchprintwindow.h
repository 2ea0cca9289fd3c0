#pragma once

#include "render/pagesetup.h"
#include "ui/batchwindow.h"

class QComboBox;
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

protected:
    std::unique_ptr<BatchJob> createJob(QString &error) override;

private:
    QComboBox *m_printer;
    QComboBox *m_paper;
    QComboBox *m_orientation;
    QRadioButton *m_fit;
    QRadioButton *m_scaled;
    QDoubleSpinBox *m_scale;
};

} // namespace cadengine

#pragma once

#include "render/batchjob.h"
#include "render/pagesetup.h"

class QPrinter;

namespace cadengine {

// Prints each input, one page per drawing: on a printer from the system's
// list, or into a PDF file per input in the output folder.
class BatchPrinting : public BatchJob {
    Q_OBJECT
public:
    explicit BatchPrinting(QObject *parent = nullptr) : BatchJob(parent) {}

    // Empty: PDF files into the output folder.
    void setPrinter(const QString &name) { m_printer = name; }
    QString printer() const { return m_printer; }
    void setPage(const PageSetup &page) { m_page = page; }
    const PageSetup &page() const { return m_page; }
    void setOutputFolder(const QString &folder) { m_folder = folder; }

    QString pdfFor(const QString &input) const;
    QStringList existingOutputs(const QStringList &inputs) const override;

protected:
    FileResult process(const BatchSource &source) override;
    void sourcesChanged() override;

private:
    FileResult toPdf(const BatchSource &source, const LoadedDrawings &loaded);
    FileResult toPrinter(const BatchSource &source, const LoadedDrawings &loaded);

    QString m_printer;
    PageSetup m_page;
    QString m_folder;
    QStringList m_stems; // one per source, distinct (see OutputNames)
};

} // namespace cadengine

#pragma once

#include "render/batchjob.h"
#include "render/exportoptions.h"

#include <QMutex>
#include <QSet>
#include <optional>

namespace cadengine {

// Converts each input into the output folder: NAME.SUFFIX for one drawing,
// NAME-pageN.SUFFIX for several (a PDF target holds them all as pages), NAME
// being the input's own name made distinct from every other input's (see
// OutputNames). An existing output is replaced only when replacing was
// allowed, an input of the run never, and no output of the run is replaced
// by another; with skipping up-to-date outputs, one newer than its input is
// kept (skipped) and an older one replaced, so that an interrupted run can
// be resumed.
class BatchConversion : public BatchJob {
    Q_OBJECT
public:
    explicit BatchConversion(QObject *parent = nullptr) : BatchJob(parent) {}

    void setOptions(const ExportOptions &options) { m_options = options; }
    const ExportOptions &options() const { return m_options; }
    void setOutputFolder(const QString &folder) { m_folder = folder; }
    QString outputFolder() const { return m_folder; }
    void setSkipUpToDate(bool skip) { m_skipUpToDate = skip; }
    bool skipsUpToDate() const { return m_skipUpToDate; }

    // The outputs of an input holding count drawings.
    QStringList outputsFor(const QString &input, int count) const;
    // Files that converting these inputs would write over.
    QStringList existingOutputs(const QStringList &inputs) const override;

protected:
    FileResult process(const BatchSource &source) override;
    void sourcesChanged() override;
    void starting() override { m_written.clear(); }

private:
    QStringList outputsOf(const QString &stem, int count) const;
    QString stemOf(const QString &input) const;
    FileResult checkTargets(const BatchSource &source, const QStringList &targets) const;
    bool wasWritten(const QString &target) const;
    std::optional<FileResult> keepExisting(const BatchSource &source, const QStringList &existing,
                                           int expected) const;
    FileResult writeAll(const BatchSource &source, const LoadedDrawings &loaded, const QStringList &targets);
    bool writeOne(const QVector<const Drawing *> &drawings, const QString &target, QString &error);

    ExportOptions m_options;
    QString m_folder;
    QStringList m_stems; // one per source
    mutable QMutex m_writtenMutex; // inputs convert on several threads
    QSet<QString> m_written;
    bool m_skipUpToDate = false;
};

} // namespace cadengine

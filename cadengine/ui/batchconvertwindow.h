#pragma once

#include "render/exportoptions.h"
#include "ui/batchwindow.h"

class QComboBox;
class QSpinBox;

namespace cadengine {

// The batch conversion tool: drawings to PNG, JPEG, BMP, SVG, PDF or DXF in
// an output folder, at a picture size or on a paper.
class BatchConvertWindow : public BatchWindow {
    Q_OBJECT
public:
    explicit BatchConvertWindow(QWidget *frame);

    void setFormat(const ExportFormat &format);
    ExportFormat format() const;
    void setImageSize(const QSize &size);
    void setPaper(const QPageSize &paper);
    ExportOptions exportOptions() const;

    QComboBox *formatBox() const { return m_format; }

protected:
    std::unique_ptr<BatchJob> createJob(QString &error) override;

private:
    void formatChanged();

    QComboBox *m_format;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QComboBox *m_paper;
    QComboBox *m_orientation;
};

} // namespace cadengine

/*
 * Checks the start-up splash widget against its form: layout, child labels and their geometry,
 * window flags, and the style sheet taken from a resource. It also checks that rendered corners
 * stay transparent, that fonts grow with the scale factor, and that the splash lives only as long
 * as its owner. Each test creates splashes as children of a fresh owner from SetUp, so resetting
 * the owner deletes them all. TearDown returns the scale factor to 1.0 because one test changes
 * that shared setting.
 */
#include "qappstartwidget.h"
#include "resources.h"
#include "uihelper.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class AppStart : public ::testing::Test {
protected:
    void SetUp() override {
        // initResources makes the :/ paths readable. A new owner per test parents every splash
        // that test creates.
        initResources();
        owner = std::make_unique<QWidget>();
    }
    void TearDown() override { setScaleFactor(1.0f); }

    // The returned raw pointer is owned by owner, so tests never delete a splash themselves.
    QAppStartWidget *makeSplash() { return new QAppStartWidget(owner.get()); }
    template <typename T> static T *child(QWidget *splash, const char *name) {
        return splash->findChild<T *>(name);
    }

    std::unique_ptr<QWidget> owner;
};

// Reads a resource's bytes. An unreadable path gives an empty array, which the caller checks.
QByteArray resourceText(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST_F(AppStart, FormHoldsTheFrameAndItsThreeLabels) {
    QAppStartWidget *splash = makeSplash();
    EXPECT_STREQ(splash->metaObject()->className(), "QAppStartWidget");
    // The method count equals QWidget's, so the class declares no signals or slots of its own.
    EXPECT_EQ(splash->metaObject()->methodCount(), QWidget::staticMetaObject.methodCount());
    EXPECT_EQ(splash->objectName(), QStringLiteral("QAppStartWidget"));
    EXPECT_EQ(splash->windowTitle(), QStringLiteral("QAppStartWidget"));
    EXPECT_EQ(splash->size(), QSize(742, 300));

    auto *layout = qobject_cast<QHBoxLayout *>(splash->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectName(), QStringLiteral("horizontalLayout"));
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    auto *frame = child<QFrame>(splash, "frameMain");
    ASSERT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->itemAt(0)->widget(), frame);
    EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    // The frame has no layout, so the labels keep the fixed geometry checked below.
    EXPECT_EQ(frame->layout(), nullptr);

    struct Case {
        const char *name;
        QRect geometry;
        QString text;
        Qt::Alignment alignment;
    };
    // Pixel geometry at scale 1. The image is centred in the 742-wide frame (331 + 80 + 331 =
    // 742), and both text lines span the full width.
    const Case cases[] = {
        {"labelImage", QRect(331, 63, 80, 80), QString(), Qt::AlignLeft | Qt::AlignVCenter},
        {"labelText_1", QRect(0, 181, 742, 37), QStringLiteral("欢迎使用Orvane"), Qt::AlignCenter},
        {"labelText_2", QRect(0, 234, 742, 24), QStringLiteral("正在加载内容..."), Qt::AlignCenter},
    };
    QObjectList order;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *label = child<QLabel>(splash, c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), frame);
        EXPECT_EQ(label->geometry(), c.geometry);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->alignment(), c.alignment);
        order << label;
    }
    // children() keeps creation order, so the labels must be created image, title, subtitle.
    EXPECT_EQ(frame->children(), order) << "created in form order";
}

TEST_F(AppStart, IsAHiddenFramelessTranslucentToolWindowOfItsOwner) {
    QAppStartWidget *splash = makeSplash();
    EXPECT_EQ(splash->parentWidget(), owner.get());
    EXPECT_TRUE(splash->isWindow());
    // Exactly these two flags: no title bar, and a tool window tied to its owner.
    EXPECT_EQ(splash->windowFlags(), Qt::FramelessWindowHint | Qt::Tool);
    EXPECT_TRUE(splash->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(splash->isHidden()) << "the constructor does not show it";
}

TEST_F(AppStart, TakesItsSheetFromTheResourceAndShowsTheApplicationIcon) {
    QAppStartWidget *splash = makeSplash();
    const QByteArray sheet = resourceText(":/qss/appstart.css");
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(splash->styleSheet().toUtf8(), sheet);
    EXPECT_TRUE(sheet.contains("QFrame#frameMain {\n    border-image: url(:/Images/bg.app.start.png);"));
    EXPECT_EQ(child<QLabel>(splash, "labelImage")->styleSheet(),
              QStringLiteral("border-image:url(:/Images/label.vexmoor.png);"));
    EXPECT_EQ(child<QLabel>(splash, "labelText_1")->styleSheet(), QString());
    EXPECT_EQ(child<QLabel>(splash, "labelText_2")->styleSheet(), QString());
    for (const char *picture :
         {":/Images/bg.app.start.png", ":/Images/label.app.image.png", ":/Images/label.vexmoor.png"})
        EXPECT_FALSE(QPixmap(picture).isNull()) << picture;
}

TEST_F(AppStart, TransparentCornersOfThePictureStayTransparent) {
    QAppStartWidget *splash = makeSplash();
    QImage image(splash->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    splash->render(&image);
    // Rendered into a cleared image, the corner pixels (0,0) and (741,299) stay fully transparent,
    // while (20,20) inside the picture is opaque.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(741, 299)), 0);
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 255) << "the background picture is drawn";
}

TEST_F(AppStart, TextFontsFollowTheScaleFactor) {
    struct Case {
        float factor;
        int title, subtitle;
    };
    // The sheet sizes are multiplied by the factor: 26 and 16 at 1.0 become 39 and 24 at 1.5, and
    // 52 and 32 at 2.0.
    const Case cases[] = {{1.0f, 26, 16}, {1.5f, 39, 24}, {2.0f, 52, 32}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.factor);
        setScaleFactor(c.factor);
        QAppStartWidget *splash = makeSplash();
        auto *title = child<QLabel>(splash, "labelText_1");
        auto *subtitle = child<QLabel>(splash, "labelText_2");
        // ensurePolished applies the style sheet without showing the widget, so font() reports the
        // sheet's size.
        title->ensurePolished();
        subtitle->ensurePolished();
        EXPECT_EQ(title->font().pixelSize(), c.title);
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(subtitle->font().pixelSize(), c.subtitle);
    }
}

TEST_F(AppStart, CloseHidesItAndTheOwnerDestroysIt) {
    // A QPointer turns null when its object is deleted, which tells hiding apart from destruction.
    QPointer<QAppStartWidget> splash = makeSplash();
    splash->show();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->close());
    EXPECT_FALSE(splash->isVisible());
    ASSERT_FALSE(splash.isNull()) << "closing only hides it";
    owner.reset();
    EXPECT_TRUE(splash.isNull());
}

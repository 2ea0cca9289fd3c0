// Every text of the program has its English and Chinese translation: the
// shipped .ts files are complete, and they hold every text the sources use.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// One message of a .ts file. finished is true only when its translation element has no type
// attribute, such as unfinished or vanished.
struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// Reads every message that has a translation element and tags it with the last context name seen.
// A file that cannot be opened or parsed fails the test and gives an empty or partial list.
QList<Message> readTs(const QString &path) {
    QList<Message> messages;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // Each source starts a new message. The translation that follows completes it and adds
            // it to the list.
            message = Message{context, xml.readElementText(), QString(), false};
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value("type").toString();
            // IncludeChildElements takes the text of the numerusform children of plural messages
            // instead of stopping with an error.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            message.finished = type.isEmpty();
            messages << message;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(path) << ": " << qPrintable(xml.errorString());
    return messages;
}

// The set of %0 to %9 and %n markers, so order and repeats do not matter: "%1 of %2, %1" gives
// {%1, %2}.
QSet<QString> placeholders(const QString &text) {
    QSet<QString> found;
    QRegularExpressionMatchIterator it = QRegularExpression("%(\\d|n)").globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    return found;
}

// Where the sources lie, taken from VEXMOOR_SOURCE_DIR.
const QString sourceDir = qEnvironmentVariable("VEXMOOR_SOURCE_DIR");
const QStringList languages = {"en", "zh"};

QString tsFile(const QString &folder, const QString &language) {
    return QDir(folder).filePath(QStringLiteral("vexmoor_%1.ts").arg(language));
}

} // namespace

TEST(Translations, EveryShippedTextIsTranslated) {
    for (const QString &language : languages) {
        const QList<Message> messages = readTs(tsFile(sourceDir + "/res/translations", language));
        // Requires more than 40 messages, so a missing or nearly empty file fails instead of
        // passing with nothing checked.
        ASSERT_GT(messages.size(), 40) << qPrintable(language);
        for (const Message &m : messages) {
            const std::string where = (language + " " + m.context + ": " + m.source).toStdString();
            EXPECT_TRUE(m.finished) << where;
            EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where;
            // A translation must use the same placeholders as its source.
            EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << where;
        }
    }
}

// lupdate run over the sources, into copies: a text the sources use and the
// files lack would arrive unfinished.
TEST(Translations, TheFilesHoldEveryTextOfTheSources) {
    QTemporaryDir copies;
    // -no-obsolete removes texts the sources no longer use, and "-locations none" keeps source
    // positions out of the files. The folders are scanned relative to sourceDir, and -ts is
    // followed by the copies appended below.
    QStringList arguments = {"-no-obsolete", "-locations", "none",       "app", "engine",
                             "ui",           "brenlow",    "lib/common", "-ts"};
    for (const QString &language : languages) {
        // Works on copies, so lupdate never changes the shipped files.
        ASSERT_TRUE(
            QFile::copy(tsFile(sourceDir + "/res/translations", language), tsFile(copies.path(), language)));
        arguments << tsFile(copies.path(), language);
    }
    QProcess lupdate;
    lupdate.setWorkingDirectory(sourceDir);
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM), arguments);
    // Gives lupdate two minutes for all the scanned folders.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    for (const QString &language : languages) {
        QStringList missing;
        for (const Message &m : readTs(tsFile(copies.path(), language))) {
            // After lupdate, an unfinished message is one the shipped file lacked or had not
            // translated.
            if (!m.finished)
                missing << m.context + ": " + m.source;
        }
        EXPECT_TRUE(missing.isEmpty())
            << qPrintable(language) << " lacks (run scripts/update_translations.sh):\n"
            << qPrintable(missing.join("\n"));
    }
}

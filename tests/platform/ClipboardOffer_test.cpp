// What the clipboard offers follows each change of its data, also data another part of
// the program put there a moment before.

#include "platform/ClipboardOffer.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ClipboardOffer, FollowsEachChangeOfTheClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    using platform::ClipboardOffer;
    struct Case {
        const char* what;
        std::function<void()> put;
        bool text;
        bool image;
        bool objects;
    } const cases[] = {
        {"text", [clipboard] { clipboard->setText(QStringLiteral("Hello")); }, true, false, false},
        {"a picture", [clipboard] { clipboard->setImage(QImage(4, 3, QImage::Format_RGB32)); },
         false, true, false},
        {"page objects",
         [clipboard] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("application/x-quillaret"), QByteArray("x"));
             clipboard->setMimeData(data);
         },
         false, false, true},
        {"nothing", [clipboard] { clipboard->clear(); }, false, false, false},
    };
    for (const Case& c : cases) {
        // Asked before and after the change: the answer follows the change.
        (void)ClipboardOffer::Formats().hasText();
        c.put();
        const QMimeData& offer = ClipboardOffer::Formats();
        EXPECT_EQ(offer.hasText(), c.text) << c.what;
        EXPECT_EQ(offer.hasImage(), c.image) << c.what;
        EXPECT_EQ(offer.hasFormat(QStringLiteral("application/x-quillaret")), c.objects) << c.what;
        EXPECT_TRUE(offer.data(QStringLiteral("application/x-quillaret")).isEmpty())
            << "formats only, without their data";
    }
}

} // namespace

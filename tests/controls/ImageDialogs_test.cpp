// The picture open dialog with its preview, and the Image Dialog's Load, New and Edit
// with the real Image Editor and New Image dialog answered as a user would.

#include "app/NewImageDlg.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "controls/ImageDlg.h"
#include "controls/ImageFilePreviewDlg.h"
#include "controls/PreviewStatic.h"
#include "image/ExtDib.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/SpinNumberEdit.h"
#include "platform/PackedDib.h"
#include "platform/StringTable.h"
#include "support/JpegWriter.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::WhenModal;
using Outcome = platform::PictureChoice::Outcome;

// A COLORREF keeps red in its lowest byte and blue in its third, unlike the QRgb values used for
// pixels here. This colour is not in the white test image, so its presence as the transparent
// colour is easy to tell.
constexpr platform::COLORREF kGreen = 0x0000FF00;

// The options of the test and the application's New Image dialog and Image Editor.
class ImageDlgEnvironment : public ProgramEnvironment {
public:
    // Install returns the environment that was in force. The destructor puts that one back, so
    // nested environments have to end in the reverse order of their making.
    ImageDlgEnvironment() { m_previous = Install(this); }
    ~ImageDlgEnvironment() override { Install(m_previous); }
    OrvexOptions& Options() override { return options; }
    bool EditImage(clsExtDib& image) override { return clsPaintBitmapEditDlg::EditImage(image); }
    // The leading :: is required: inside the class the plain name finds this member, which takes
    // no argument. The dialog gets the test's own options, which is where the chosen size can be
    // read afterwards.
    bool AskNewImageSize() override { return ::AskNewImageSize(options); }

    OrvexOptions options;

private:
    ProgramEnvironment* m_previous = nullptr;
};

// Picture files of each kind the tests read, all w x h of one colour.
class PictureFolder {
public:
    // Each writer returns the full path even if writing failed; the failure is reported by the
    // EXPECT. Writing the same name again replaces the file.
    QString Png(const QString& name, int w, int h) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(Filled(w, h).save(path, "PNG"));
        return path;
    }
    QString Bmp(const QString& name, int w, int h) {
        const QString path = m_dir.filePath(name);
        // Goes through the program's own DIB code and not through Qt's BMP writer.
        EXPECT_TRUE(platform::PackedDib::FromImage(Filled(w, h)).SaveDibAsBmpFile(path));
        return path;
    }
    QString Jpeg(const QString& name, int w, int h) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // The file is closed, and so written out, when it goes out of scope at the return. A
        // caller can therefore open the path at once.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testsupport::WriteJpeg(Filled(w, h), false));
        return path;
    }
    // Writes the bytes as they are, whatever the name's extension says, to get files that look
    // like pictures and are not.
    QString Bytes(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString Path() const { return m_dir.path(); }

private:
    static QImage Filled(int w, int h) {
        // The pixels of a new QImage are undefined until they are filled.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    }
    // Removes the folder with all its files when the PictureFolder ends.
    QTemporaryDir m_dir;
};

// A loader that does nothing. The tests only compare its address, to see whether an image kept its
// loader or was given another.
void NoLoader(QFile&, platform::COLORREF*, int, QImage&) {}

// The editor, once open, paints one red pixel and ends with OK or Cancel.
void AnswerEditor(bool ok) {
    // This only arranges the answer and returns; the handler runs later, while the editor's modal
    // call is waiting. The flag is captured by value because the function has long ended by then.
    WhenModal([ok](QDialog& dialog) {
        auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(&dialog);
        ASSERT_NE(editor, nullptr);
        // The pixel is painted before Cancel as well, so an edit that slipped into the image in
        // spite of the Cancel would show up as red.
        editor->PaintCtrl().GetImage().SetPixelRGB(0, 0, qRgb(255, 0, 0));
        ok ? editor->accept() : editor->reject();
    });
}

// The New Image dialog, once open, is given the size and accepted; then the editor answers.
void AnswerNewImage(int w, int h, bool editorOk) {
    WhenModal([=](QDialog& dialog) {
        auto* sizes = dynamic_cast<clsNewImageDlg*>(&dialog);
        ASSERT_NE(sizes, nullptr);
        sizes->WidthEdit()->SetValue(w);
        sizes->HeightEdit()->SetValue(h);
        // The editor opens as soon as the size is accepted, inside the same call of the code under
        // test. Its answer must be arranged before accept().
        AnswerEditor(editorOk);
        sizes->accept();
    });
}

QRgb PixelOf(const clsExtDib& image, int x, int y) {
    // SelectIntoDC wants somewhere to put the size; only the returned image is used.
    QSize size;
    return image.SelectIntoDC(&size).pixel(x, y);
}

TEST(PreviewStaticTest, DrawsPicturesCentredAndScaledDownToFit) {
    struct Case {
        QSize picture;
        QRect drawn;
    };
    const Case cases[] = {
        {{100, 50}, {50, 75, 100, 50}}, // fits: unscaled
        {{400, 100}, {0, 75, 200, 50}}, // too wide: half size
        {{100, 800}, {87, 0, 25, 200}}, // too tall: the height decides
        {{200, 200}, {0, 0, 200, 200}},
    };
    // The pane is 200 x 200. For 100 x 800 the scale is 200 / 800, so 25 x 200 is drawn, and the
    // left edge is (200 - 25) / 2 = 87 with the half dropped. 400 x 100 becomes 200 x 50 with its
    // top at (200 - 50) / 2 = 75.
    for (const Case& c : cases) {
        EXPECT_EQ(clsPreviewStatic::PreviewRect(c.picture, {200, 200}), c.drawn)
            << c.picture.width() << "x" << c.picture.height();
    }
}

class PicturePreviewTest : public ::testing::Test {
protected:
    // The dialog is shown without a modal loop, so the tests can report file selections to it
    // directly and click its check box.
    PicturePreviewTest() { dialog.show(); }

    // Declared before the dialog and so destroyed after it: the picture files exist for as long as
    // the dialog does.
    PictureFolder files;
    clsImageFilePreviewDlg dialog{platform::FileDialogRequest{}};
};

TEST_F(PicturePreviewTest, ShowsEachKindOfPictureWithItsSize) {
    struct Case {
        QString path;
        QString label;
    };
    const Case cases[] = {
        {files.Png(QStringLiteral("a.png"), 30, 20), QStringLiteral("w 30 x h 20")},
        {files.Bmp(QStringLiteral("b.BMP"), 7, 9), QStringLiteral("w 7 x h 9")},
        {files.Jpeg(QStringLiteral("c.jpg"), 16, 8), QStringLiteral("w 16 x h 8")},
        // A real picture of the size a reader is first told is known all the same.
        {files.Png(QStringLiteral("big.png"), 1600, 1600), QStringLiteral("w 1600 x h 1600")},
    };
    // One dialog takes all the files in turn, so each picture has to replace the one before. The
    // upper-case extension of b.BMP must make no difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialog.OnFileNameChange(c.path);
        EXPECT_EQ(dialog.SizeLabel()->text(), c.label);
        EXPECT_TRUE(dialog.PreviewPane()->HasPicture());
    }
}

TEST_F(PicturePreviewTest, UnreadableFilesAndFoldersShowNoPictureAndNoSize) {
    const QString png = files.Png(QStringLiteral("a.png"), 30, 20);
    const QString bad = files.Bytes(QStringLiteral("bad.png"), QByteArray("not a picture"));
    for (const QString& path : {bad, files.Path(), files.Path() + QStringLiteral("/missing.bmp")}) {
        SCOPED_TRACE(path.toStdString());
        // A good picture is loaded first each time. The plain "Size:" and the empty pane can then
        // only come from clearing it, not from the dialog's first state.
        dialog.OnFileNameChange(png);
        dialog.OnFileNameChange(path);
        EXPECT_EQ(dialog.SizeLabel()->text(), QStringLiteral("Size:"));
        EXPECT_FALSE(dialog.PreviewPane()->HasPicture());
    }
}

TEST_F(PicturePreviewTest, ThePreviewCheckBoxTurnsLoadingOffAndOn) {
    const QString first = files.Png(QStringLiteral("a.png"), 30, 20);
    const QString second = files.Png(QStringLiteral("b.png"), 5, 6);
    dialog.OnFileNameChange(first);
    // Turning the preview off takes away the picture already shown and its size at once, without
    // waiting for another selection.
    QTest::mouseClick(dialog.PreviewCheck(), Qt::LeftButton);
    EXPECT_FALSE(dialog.IsPreviewOn());
    EXPECT_FALSE(dialog.PreviewPane()->HasPicture());
    EXPECT_EQ(dialog.SizeLabel()->text(), QStringLiteral("Size:"));
    // Off: another selection loads nothing and leaves the label.
    dialog.OnFileNameChange(second);
    EXPECT_FALSE(dialog.PreviewPane()->HasPicture());
    EXPECT_EQ(dialog.SizeLabel()->text(), QStringLiteral("Size:"));
    // On again: the file selected now is shown.
    QTest::mouseClick(dialog.PreviewCheck(), Qt::LeftButton);
    EXPECT_TRUE(dialog.PreviewPane()->HasPicture());
    EXPECT_EQ(dialog.SizeLabel()->text(), QStringLiteral("w 5 x h 6"));
}

TEST(PictureOpenDialogTest, NewImageEndsTheDialogAsCancelledWithTheFlag) {
    // Run does not return until the dialog has ended, so the click has to be arranged beforehand.
    WhenModal([](QDialog& dialog) {
        auto* picture = dynamic_cast<clsImageFilePreviewDlg*>(&dialog);
        ASSERT_NE(picture, nullptr);
        QTest::mouseClick(picture->NewImageButton(), Qt::LeftButton);
    });
    // The outcome is what tells this end of the dialog from a plain cancel, so a caller must look
    // at it and not just for a path.
    EXPECT_EQ(clsImageFilePreviewDlg::Run({}, nullptr).outcome, Outcome::NewImage);
    // Cancelled without it.
    WhenModal([](QDialog&) {});
    // The handler presses nothing, and the run ends as a cancel with no request for a new image.
    EXPECT_EQ(clsImageFilePreviewDlg::Run({}, nullptr).outcome, Outcome::Cancelled);
}

class ImageDlgTest : public ::testing::Test {
protected:
    ImageDlgTest() { MakeWhiteImage(); }
    // A white 4 x 3 bitmap made in the program, transparent green, with a loader.
    void MakeWhiteImage() {
        QImage white(4, 3, QImage::Format_RGB32);
        white.fill(Qt::white);
        slot = std::make_unique<clsExtDib>();
        // The image is built from pixels in memory, at 24 bits per pixel, and has no file behind
        // it.
        slot->CreateFromBitmap(white, 24, false);
        slot->SetSourceKind(clsExtDib::kindMade);
        // The colour and the loader are set to recognisable values so that the tests can tell
        // whether an operation kept or replaced them.
        slot->SetTransparentColor(kGreen);
        slot->SetLoader(&NoLoader);
    }
    // Gives null if the dialog has no control of that id or if it is not a push button.
    QPushButton* Button(clsImageDlg& dialog, int id) {
        return qobject_cast<QPushButton*>(FindControlById(&dialog, id));
    }

    // First of the members, so the environment is installed before anything else is made and taken
    // out last.
    ImageDlgEnvironment env;
    testsupport::ScriptedPrompts prompts;
    PictureFolder files;
    // A unique_ptr cannot be copied, so each dialog works on this very pointer and may put another
    // image behind it. Tests read the slot again after each step, and it has to outlive the
    // dialog.
    std::unique_ptr<clsExtDib> slot;
};

TEST_F(ImageDlgTest, LoadTakesTheFileWithItsLoaderAndShowsItsTransparentColour) {
    struct Case {
        QString path;
        DibLoader loader;
    };
    const Case cases[] = {
        {files.Jpeg(QStringLiteral("photo.jpg"), 16, 8), &clsExtDib::LoadPictureCallback},
        {files.Bmp(QStringLiteral("plain.bmp"), 16, 8), &NoLoader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The load of the round before replaced the image, so every round needs a fresh one with
        // the green and NoLoader.
        MakeWhiteImage();
        clsImageDlg dialog(slot);
        dialog.show();
        // The chooser is opened inside the click, so its answer is queued first.
        prompts.ExpectPath(c.path);
        QTest::mouseClick(Button(dialog, clsImageDlg::kLoadButton), Qt::LeftButton);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->GetSourceKind(), clsExtDib::kindFile);
        EXPECT_EQ(slot->GetFileName(), c.path);
        EXPECT_EQ(slot->GetWidth(), 16);
        // The JPEG arrives with the picture loader, while the BMP ends up with the loader that the
        // image in the slot had before.
        EXPECT_EQ(slot->GetLoader(), c.loader);
        EXPECT_EQ(dialog.GetPath(), c.path);
        // The loaded picture has no transparent colour: OK keeps it so, not the old green.
        EXPECT_EQ(dialog.TransparentPicker()->GetColor(), platform::kColorNone);
        dialog.accept();
        EXPECT_EQ(slot->GetTransparentColor(), platform::kColorNone);
    }
}

TEST_F(ImageDlgTest, AFailedOrCancelledLoadKeepsTheImage) {
    // Kept to compare the address: the slot must hold the same object afterwards, not merely an
    // equal one.
    const clsExtDib* before = slot.get();
    clsImageDlg dialog(slot);
    // Sixty bytes of 'x' are long enough to be read but do not begin with the "BM" of a bitmap
    // file.
    const QString bad = files.Bytes(QStringLiteral("bad.bmp"), QByteArray(60, 'x'));
    prompts.ExpectPath(bad);
    prompts.ExpectMessageBox(platform::IDOK); // "... Unable to load file."
    EXPECT_FALSE(dialog.LoadChosenImage());
    // No path stands for a cancelled chooser, which ends without a message, unlike the broken
    // file.
    prompts.ExpectPath(std::nullopt);
    // Starts as true, so the false expected below has to be written by the call.
    bool changed = true;
    EXPECT_FALSE(dialog.LoadImageFromPath(&changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(slot.get(), before);
    EXPECT_EQ(slot->GetSourceKind(), clsExtDib::kindMade);
    // Prompt 0 was the chooser and prompt 1 the message, whose first line names the file.
    EXPECT_EQ(prompts.Prompts()[1].text.split('\n').first(), bad);
    dialog.accept();
    // OK writes the picker's colour into the image. The failed loads must therefore have left the
    // picker alone too.
    EXPECT_EQ(slot->GetTransparentColor(), kGreen);
}

TEST_F(ImageDlgTest, TheChooserStartsInTheFolderTheOptionsName) {
    env.options.OptionsLastUsedDir = QStringLiteral("/last/");
    env.options.OptionsPictureFileDir = QStringLiteral("/pictures/");
    const QString png = files.Png(QStringLiteral("a.png"), 2, 2);
    clsImageDlg dialog(slot);
    // Type 0 starts in the last used folder and type 1 in the fixed picture folder.
    for (const int fixed : {0, 1}) {
        env.options.OptionsDefaultDirType = fixed;
        prompts.ExpectPath(png);
        // This only chooses; the image in the slot is not asked for here.
        EXPECT_TRUE(dialog.ChooseImageFile());
    }
    EXPECT_EQ(prompts.Prompts()[0].folder, QStringLiteral("/last/"));
    EXPECT_EQ(prompts.Prompts()[1].folder, QStringLiteral("/pictures/"));
    // Only the last-used mode remembers the folder of the chosen file.
    EXPECT_EQ(env.options.OptionsLastUsedDir, files.Path() + '/');
    // A chooser that ends as chosen but with an empty path is answered with a message and false,
    // so no load is tried with an empty name.
    prompts.ExpectPicture({Outcome::Chosen, QString()});
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(dialog.ChooseImageFile());
    EXPECT_EQ(prompts.Prompts().back().text, QStringLiteral("No file selected."));
}

TEST_F(ImageDlgTest, NewImageInThePictureDialogMakesABlackImageForTheEditor) {
    for (const bool editorOk : {false, true}) {
        SCOPED_TRACE(editorOk ? "editor OK" : "editor Cancel");
        MakeWhiteImage();
        clsImageDlg dialog(slot);
        prompts.ExpectPicture({Outcome::NewImage, {}});
        // Three windows follow one another in a single call: the scripted chooser, the real New
        // Image dialog and the real editor.
        AnswerNewImage(30, 20, editorOk);
        // Starts as the opposite of the expected value, so a call that left the flag alone would
        // fail in both rounds.
        bool changed = !editorOk;
        // Load answers false, and tells through the flag whether there is a new image to
        // keep: only the editor's OK gives one.
        EXPECT_FALSE(dialog.LoadImageFromPath(&changed));
        EXPECT_EQ(changed, editorOk);
        EXPECT_TRUE(dialog.IsNewChosen());
        // The black image made for the editor, with the editor's red pixel when it was kept.
        EXPECT_EQ(slot->GetSourceKind(), clsExtDib::kindMade);
        EXPECT_EQ(slot->GetWidth(), 30);
        EXPECT_EQ(slot->GetHeight(), 20);
        EXPECT_EQ(PixelOf(*slot, 0, 0), editorOk ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
        EXPECT_EQ(PixelOf(*slot, 1, 0), qRgb(0, 0, 0));
        EXPECT_EQ(slot->GetTransparentColor(), platform::kColorNone);
        // The new image takes over the loader of the image it replaced, but not its transparent
        // green.
        EXPECT_EQ(slot->GetLoader(), &NoLoader);
        // The size is remembered in the options as soon as the New Image dialog is accepted,
        // whatever the editor answers.
        EXPECT_EQ(env.options.NewImageSizeX, 30);
        EXPECT_EQ(env.options.NewImageSizeY, 20);
        // An image made in the program has no file, so a fixed text stands in the place of the
        // path.
        EXPECT_EQ(dialog.GetPath(), platform::StringTable::Text(clsImageDlg::kBitmapText));
    }
}

TEST_F(ImageDlgTest, NewAndEditButtonsFollowTheImageAndEndInTheEditor) {
    // An image object without a picture, which is not the same as the null slot tried in the next
    // test.
    slot = std::make_unique<clsExtDib>();
    clsImageDlg dialog(slot);
    dialog.show();
    QPushButton* newButton = Button(dialog, clsImageDlg::kNewButton);
    QPushButton* editButton = Button(dialog, clsImageDlg::kEditButton);
    EXPECT_EQ(dialog.GetPath(), platform::StringTable::Text(clsImageDlg::kNoneText));
    EXPECT_TRUE(newButton->isEnabled());
    EXPECT_FALSE(editButton->isEnabled());

    AnswerNewImage(5, 4, true);
    QTest::mouseClick(newButton, Qt::LeftButton);
    EXPECT_EQ(PixelOf(*slot, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(PixelOf(*slot, 1, 0), qRgb(0, 0, 0));
    // The two buttons swap as soon as there is a picture: New serves an empty image and Edit one
    // that exists.
    EXPECT_FALSE(newButton->isEnabled());
    EXPECT_TRUE(editButton->isEnabled());

    // Cancelling the editor leaves the image; cancelling the size leaves it too.
    const clsExtDib* before = slot.get();
    AnswerEditor(false);
    // The editor painted its red pixel before the Cancel, yet the call answers false and the slot
    // keeps its object.
    EXPECT_FALSE(dialog.OnEditImage());
    WhenModal([](QDialog&) {});
    // Called directly because the New button is disabled by now. The size dialog is never
    // accepted, so no image is made and no editor opens.
    EXPECT_FALSE(dialog.NewImage());
    EXPECT_EQ(slot.get(), before);
    EXPECT_EQ(slot->GetWidth(), 5);
}

TEST_F(ImageDlgTest, EditShowsTheEditedImageAndOkKeepsItsTransparentColour) {
    clsImageDlg dialog(slot);
    dialog.show();
    // This colour is only in the picker so far; the image still has its green until OK. The edit
    // below makes the dialog drop the choice.
    dialog.TransparentPicker()->SetColor(platform::RGB(1, 2, 3));
    env.options.ShowGrid400 = 0;
    AnswerEditor(true);
    // The click comes back only after the editor has ended, so the results can be checked straight
    // away.
    QTest::mouseClick(Button(dialog, clsImageDlg::kEditButton), Qt::LeftButton);
    EXPECT_EQ(PixelOf(*slot, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(slot->GetSourceKind(), clsExtDib::kindMade);
    // The picker shows the edited image's colour again; OK writes that one.
    EXPECT_EQ(dialog.TransparentPicker()->GetColor(), slot->GetTransparentColor());
    dialog.accept();
    EXPECT_EQ(slot->GetTransparentColor(), kGreen);

    std::unique_ptr<clsExtDib> empty;
    clsImageDlg without(empty);
    // With no image object at all the dialog can still be made, and editing answers false. No
    // answer is queued, as no editor may open.
    EXPECT_FALSE(without.EditImage());
}

} // namespace

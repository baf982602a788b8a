// Every dialog that shows a value of the animation or of the options, reached as a user
// reaches it on an animation at work (several frames, a selection, zoomed in): OK without a
// change, and Cancel after a change, leave the animation, the options and what is drawn as
// they were. The font and colour dialogs are the program's own Qt dialogs.

#include "E2eFixture.h"
#include "ImageEditorPen.h"

#include "app/AnimProperties.h"
#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/OptionsObjDfltsDlg.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "common/OrvexOptions.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "controls/HoverButton.h"
#include "layout/FrameworkGlobals.h"
#include "layout/PropertySheetWindow.h"
#include "objects/properties/PropListModel.h"
#include "objects/properties/PropObj.h"
#include "paint/AdjustColorDlg.h"
#include "paint/ArrowSettingsDlg.h"
#include "paint/EffectSlider.h"
#include "paint/HueSaturationDlg.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/PaintToolsBar.h"
#include "paint/RotationDlg.h"
#include "paint/SmoothnessDlg.h"
#include "paint/SpinNumberEdit.h"
#include "platform/CommandIds.h"
#include "platform/PromptService.h"
#include "platform/Settings.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/RealChoiceDialogs.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Ends or changes a dialog, or a value's in-place editor of the Property Sheet.
using Answer = std::function<void(QWidget*)>;

// The window's push button of the text, "&" left out; null when it has none.
QPushButton* ButtonOf(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text) {
            return button;
        }
    }
    return nullptr;
}

// A dialog's button pressed, or the key in an in-place editor.
void Press(QWidget* window, const QString& text, Qt::Key key) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog == nullptr) {
        QTest::keyClick(window, key);
        QApplication::processEvents();
        return;
    }
    QPushButton* button = ButtonOf(dialog, text);
    if (button == nullptr) {
        ADD_FAILURE() << "no button " << text.toStdString() << " in "
                      << dialog->windowTitle().toStdString();
        dialog->reject();
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void Ok(QWidget* window) {
    Press(window, QStringLiteral("OK"), Qt::Key_Return);
}

void Cancel(QWidget* window) {
    Press(window, QStringLiteral("Cancel"), Qt::Key_Escape);
}

// The font dialog shows another size, as a click in its size list leaves it.
void AnotherSize(QWidget* dialog) {
    auto* fonts = qobject_cast<QFontDialog*>(dialog);
    ASSERT_NE(fonts, nullptr);
    QFont font = fonts->currentFont();
    font.setPointSize(font.pointSize() + 7);
    fonts->setCurrentFont(font);
}

void AnotherColour(QWidget* dialog) {
    auto* colours = qobject_cast<QColorDialog*>(dialog);
    ASSERT_NE(colours, nullptr);
    colours->setCurrentColor(QColor(12, 34, 56));
}

// A number field of the dialog given another value, typed.
void TypeInto(QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (edit == nullptr) {
        edit = field->findChild<QLineEdit*>();
    }
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

clsPaintTextFmtBar* ShownTextEditor() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* bar = qobject_cast<clsPaintTextFmtBar*>(window); bar && bar->isVisible()) {
            return bar;
        }
    }
    return nullptr;
}

platform::LogFont Font(const char* face, bool bold, bool italic) {
    platform::LogFont font;
    font.lfHeight = -21;
    font.lfWeight = bold ? platform::LogFont::kWeightBold : platform::LogFont::kWeightNormal;
    font.lfItalic = italic ? 1 : 0;
    font.lfCharSet = 1;
    font.lfOutPrecision = 2;
    font.lfClipPrecision = 1;
    font.SetFaceName(QString::fromLatin1(face));
    return font;
}

// The entries of one list missing from the other, each side named.
std::string Differing(const QStringList& before, const QStringList& after) {
    QStringList differing;
    for (const QString& entry : before) {
        if (!after.contains(entry)) {
            differing << QStringLiteral("was ") + entry;
        }
    }
    for (const QString& entry : after) {
        if (!before.contains(entry)) {
            differing << QStringLiteral("now ") + entry;
        }
    }
    return differing.join(QStringLiteral("; ")).toStdString();
}

// Installed here, and a face that is not (a face of the machine stands in for it).
constexpr const char* kInstalled = "DejaVu Sans";
constexpr const char* kMissing = "Bookman Old Style";

class DialogsUnchanged : public E2eTest {
public:
    using E2eTest::ChooseMenuItemWithArrows;

    // What a dialog must leave as it was.
    struct Seen {
        QByteArray document;
        // The stored settings, and the options held by the program as they would be stored.
        QStringList stored;
        QStringList options;
        QImage page;
        QImage frameList;
    };

    Seen Look() {
        QApplication::processEvents();
        Seen seen;
        seen.document = DocumentBytes();
        seen.stored = StoredSettings();
        app->Options().SaveValues();
        seen.options = StoredSettings();
        seen.page = Screen();
        seen.frameList = Navigator()->viewport()->grab().toImage();
        return seen;
    }
    static QStringList StoredSettings() {
        QSettings& store = platform::Settings::Store();
        QStringList entries;
        for (const QString& key : store.allKeys()) {
            // Where windows and bars stood is no value of a dialog.
            if (!key.startsWith(QStringLiteral("Bar")) &&
                !key.startsWith(QStringLiteral("PaintDlg:")) &&
                key != QStringLiteral("Settings/WindowPos")) {
                entries << key + QLatin1Char('=') + store.value(key).toString();
            }
        }
        return entries;
    }

    // An animation at work: a picture, a rectangle and a text on the first of two frames,
    // an ellipse on the second, zoomed in, the Frame List and the Property Sheet shown.
    void StartAtWork() {
        // The Text Editor's font as a user left it.
        platform::Settings::WriteProfileString(
            QStringLiteral("Text Tool"), QStringLiteral("Font"),
            QStringLiteral("-16,0,0,0,400,0,0,0,0,0,0,4,0,DejaVu Sans"));
        // New pictures small, to leave the other objects in sight.
        Store("NewImageSizeX", 40);
        Store("NewImageSizeY", 30);
        Start();
        testsupport::ScriptedPrompts prompts;
        ChooseTool(cmd::kToolRectangle);
        Drag({ClientOf({60, 60}), ClientOf({100, 90}), ClientOf({140, 120})});
        ChooseTool(cmd::kToolText);
        Drag({ClientOf({160, 60}), ClientOf({220, 80}), ClientOf({280, 100})});
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Words"));
        ChooseTool(cmd::kToolSelect);
        Click(ClientOf({300, 220}));
        // A picture of its own, made with "New Image" and drawn on.
        prompts.ExpectPicture({platform::PictureChoice::Outcome::NewImage, {}});
        AnswerDialog([this](QDialog* sizes) {
            // A blue stroke across it, for the effects to change.
            E2eTest::AnswerDialog([](QDialog* editor) {
                DrawPenStrokeAndAccept(editor, {2, 2}, {36, 26});
            });
            Ok(sizes);
        });
        InsertWithImageTool();
        ASSERT_TRUE(prompts.AllAnswered());
        Key(Qt::Key_Insert, Qt::ControlModifier); // Add New Frame
        ChooseTool(cmd::kToolEllipse);
        Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 90})});
        Key(Qt::Key_F7);                          // the first frame
        ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
        ShowFrameListAndPropertySheet();
        ASSERT_EQ(Document()->GetFrameCount(), 2);
        ASSERT_EQ(Document()->GetCurrentIndex(), 0);
    }
    // The object at the page point selected with a click.
    void Select(platform::Point page) {
        ChooseTool(cmd::kToolSelect);
        Click(ClientOf({300, 220}));
        Click(ClientOf(page));
        ASSERT_NE(View()->GetFocusedObject(), nullptr);
    }

    clsPropSheetWnd* Sheet() const {
        return dynamic_cast<clsPropSheetWnd*>(
            clsFrameworkGlobals::Get().m_pPropSheetBar->GetSheet());
    }
    // A click in the value of the sheet's first row of the kind (any kind below 0) and
    // name (any when empty),
    // which opens its dialog or its in-place editor.
    void ClickValueOfKind(int kind, const QString& name = {}) {
        clsPropListBox* list = Sheet()->ListBox();
        auto* model = static_cast<clsPropListModel*>(list->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            const clsPropObj* property = model->PropertyAt(row);
            if (property && (kind < 0 || property->GetKind() == kind) &&
                (name.isEmpty() || model->index(row, 0).data().toString() == name)) {
                const QModelIndex value = model->index(row, clsPropListModel::kValueColumn);
                list->scrollTo(value);
                QApplication::processEvents();
                const QRect cell = list->visualRect(value);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  cell.center() - QPoint(cell.width() / 4, 0));
                QApplication::processEvents();
                return;
            }
        }
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row) {
            names << model->index(row, 0).data().toString();
        }
        ADD_FAILURE() << "no row of kind " << kind << " among " << names.join('|').toStdString();
    }
    // The value's in-place editor handed to the answer.
    void AnswerInPlace(const Answer& answer) {
        clsPropListBox* list = Sheet()->ListBox();
        const int row = list->EditedRow();
        ASSERT_GE(row, 0) << "the click edits the value in place";
        QWidget* editor =
            list->indexWidget(list->model()->index(row, clsPropListModel::kValueColumn));
        ASSERT_NE(editor, nullptr);
        answer(editor);
    }
    // The text's font, as it came in a file made elsewhere.
    void GiveTextFont(const platform::LogFont& font) {
        Select({220, 80});
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectFont({platform::ChoiceOutcome::Chosen, font});
        ClickValueOfKind(clsPropObj::kFont);
        ASSERT_TRUE(prompts.AllAnswered());
    }

    // The right button on the frame where it shows no object, "Frame Properties" in its
    // menu: the Property Sheet shows the frame.
    void FramePropertiesFromTheRightButtonMenu() {
        QTest::mousePress(Viewport(), Qt::RightButton, {}, ClientOf({300, 220}));
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        std::function<QAction*(QMenu*)> find = [&find](QMenu* in) -> QAction* {
            for (QAction* action : in->actions()) {
                if (action->text() == QStringLiteral("&Frame Properties")) {
                    return action;
                }
                if (action->menu()) {
                    if (QAction* found = find(action->menu())) {
                        return found;
                    }
                }
            }
            return nullptr;
        };
        QAction* item = find(menu);
        ASSERT_NE(item, nullptr);
        menu->close();
        item->trigger();
        QApplication::processEvents();
    }
    // The action opens a dialog over the one open now (if any), which is handed to the
    // answer once shown.
    static void Opens(const std::function<void()>& action, const Answer& answer) {
        bool shown = false;
        QWidget* under = QApplication::activeModalWidget();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog != under && dialog->isVisible()) {
                poll.stop();
                shown = true;
                answer(dialog);
            }
        });
        poll.start(10);
        action();
        EXPECT_TRUE(shown);
    }
    // Tools > Options on its page, and the dialog the step opens from there; OK ends the
    // Options.
    void FromOptions(int page, const Answer& step) {
        Opens([this] { ChooseMenuItem('t', QStringLiteral("p")); },
              [page, step](QWidget* options) {
                  auto* tabs = options->findChild<QTabWidget*>();
                  ASSERT_NE(tabs, nullptr);
                  QTabBar* bar = tabs->tabBar();
                  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
                  ASSERT_EQ(tabs->currentIndex(), page);
                  step(options);
              });
    }
    // Object > Edit Image on the picture selected, the step in the Image Editor, which OK ends.
    void FromImageEditor(const std::function<void(clsPaintBitmapEditDlg&)>& step) {
        Opens([this] { ChooseMenuItemWithArrows('o', QStringLiteral("Edit &Image")); },
              [step](QWidget* dialog) {
                  auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
                  ASSERT_NE(editor, nullptr);
                  step(*editor);
                  Ok(editor);
              });
    }
};

struct DialogRow {
    const char* what;
    // Anything the row starts from, done before either way of closing.
    std::function<void(DialogsUnchanged&)> prepare;
    // Reaches the dialog as a user does and hands it to the answer; every dialog on the way
    // is ended with OK.
    std::function<void(DialogsUnchanged&, const Answer&)> reach;
    // What the user changes before Cancel.
    Answer change;
    // OK carries out the dialog's command on the picture (turn it, resize it) with the
    // choices shown: then only the options stay as they were.
    bool okActs = false;
};

TEST_F(DialogsUnchanged, OkWithoutAChangeAndCancelAfterOneLeaveEverythingAsItWas) {
    using T = DialogsUnchanged;
    const auto none = [](T&) {};
    const auto select = [](platform::Point page) { return [page](T& t) { t.Select(page); }; };
    const auto thePicture = select({20, 15});
    const auto frame = [](T& t) { t.FramePropertiesFromTheRightButtonMenu(); };
    const auto textFont = [](const char* face) {
        return [face](T& t) { t.GiveTextFont(Font(face, true, true)); };
    };
    const auto sheetFont = [](T& t, const Answer& answer) {
        t.Opens([&t] { t.ClickValueOfKind(clsPropObj::kFont); }, answer);
    };
    const auto optionsPage = [](int page) {
        return [page](T& t, const Answer& answer) { t.FromOptions(page, answer); };
    };
    const auto fromOptionsPage = [](int page, std::function<void(QWidget*)> open) {
        return [page, open](T& t, const Answer& answer) {
            t.FromOptions(page, [&](QWidget* options) {
                t.Opens([&] { open(options); }, answer);
                Ok(options);
            });
        };
    };
    const auto effect = [](clsPaintBitmapEditDlg::EffectButton button) {
        return [button](T& t, const Answer& answer) {
            t.FromImageEditor([&](clsPaintBitmapEditDlg& editor) {
                t.Opens([&] { editor.EffectButtonAt(button)->click(); }, answer);
            });
        };
    };
    // The dialog's slider moved to the position.
    const auto slide = [](std::function<clsEffectSlider*(QWidget*)> slider, int position) {
        return
            [slider, position](QWidget* dialog) { slider(dialog)->Slider()->setValue(position); };
    };
    const auto textTool = [](T& t, const Answer& answer) {
        t.FromImageEditor([&](clsPaintBitmapEditDlg& editor) {
            clsPaintToolsBar& tools = editor.ToolsBar();
            QTest::mouseClick(
                tools.Strip(), Qt::LeftButton, {},
                tools.GetItemRect(tools.CommandToIndex(int(clsPaintToolsBar::kAddText))).center());
            clsPaintCtrl& paint = editor.PaintCtrl();
            const auto client = [&paint](QPoint p) {
                return paint.ImageToClient(platform::Point(p.x(), p.y())).ToQPoint();
            };
            QWidget* picture = paint.viewport();
            QTest::mousePress(picture, Qt::LeftButton, {}, client({2, 2}));
            QTest::mouseMove(picture, client({20, 15}));
            QTest::mouseRelease(picture, Qt::LeftButton, {}, client({36, 26}));
            clsPaintTextFmtBar* textEditor = ShownTextEditor();
            ASSERT_NE(textEditor, nullptr);
            t.Opens(
                [textEditor] {
                    QTest::mouseClick(ButtonOf(textEditor, "Font..."), Qt::LeftButton);
                },
                answer);
        });
    };

    const DialogRow rows[] = {
        {"Animation Properties", none,
         [](T& t, const Answer& answer) {
             t.Opens(
                 [&t] { t.ChooseMenuItemWithArrows('f', QStringLiteral("&Animation Properties")); },
                 answer);
         },
         [](QWidget* d) {
             TypeInto(FindControlById(d, clsAnimProperties::kWidth), QStringLiteral("123"));
         }},
        {"Grid Settings", none,
         [](T& t, const Answer& answer) {
             t.Opens([&t] { t.ChooseMenuItemWithArrows('v', QStringLiteral("G&rid Settings")); },
                     answer);
         },
         [](QWidget* d) { TypeInto(d->findChild<QLineEdit*>(), QStringLiteral("33")); }},
        {"Options, General", none, optionsPage(0),
         [](QWidget* d) { d->findChildren<QCheckBox*>().at(0)->click(); }},
        {"Options, Default New Object Values", none, optionsPage(1),
         [](QWidget* d) {
             TypeInto(FindControlById(d, clsOptionsObjDfltsDlg::kWidth), QStringLiteral("321"));
         }},
        {"Options, Default Folders", none, optionsPage(2),
         [](QWidget* d) {
             for (QRadioButton* button : d->findChildren<QRadioButton*>()) {
                 if (!button->isChecked()) {
                     button->click();
                     return;
                 }
             }
         }},
        {"Options, the default font", none,
         fromOptionsPage(1,
                         [](QWidget* options) {
                             QTest::mouseClick(qobject_cast<QPushButton*>(FindControlById(
                                                   options, clsOptionsObjDfltsDlg::kFontButton)),
                                               Qt::LeftButton);
                         }),
         AnotherSize},
        {"Options, More Colors... of the line colour", none,
         fromOptionsPage(1,
                         [](QWidget* options) {
                             ClickExtraButton(qobject_cast<clsColorPicker*>(
                                 FindControlById(options, clsOptionsObjDfltsDlg::kLineColor)));
                         }),
         AnotherColour},
        {"the text's font, installed, bold italic", textFont(kInstalled), sheetFont, AnotherSize},
        {"the text's font, not installed, bold italic", textFont(kMissing), sheetFont, AnotherSize},
        {"the rectangle's colour", select({100, 90}),
         [](T& t, const Answer& answer) {
             t.Opens([&t] { t.ClickValueOfKind(clsPropObj::kColor); }, answer);
         },
         AnotherColour},
        {"Frame Properties, the frame's colour", frame,
         [](T& t, const Answer& answer) {
             t.Opens([&t] { t.ClickValueOfKind(clsPropObj::kColor); }, answer);
         },
         AnotherColour},
        {"Frame Properties, the display time", frame,
         [](T& t, const Answer& answer) {
             t.ClickValueOfKind(-1, QStringLiteral("Display Time (1/100th sec)"));
             t.AnswerInPlace(answer);
         },
         [](QWidget* edit) { QTest::keyClicks(edit, QStringLiteral("77")); }},
        {"Frame Properties, the name", frame,
         [](T& t, const Answer& answer) {
             t.ClickValueOfKind(-1, QStringLiteral("(Frame Name)"));
             t.AnswerInPlace(answer);
         },
         [](QWidget* edit) { QTest::keyClicks(edit, QStringLiteral("Renamed")); }},
        {"the Image Editor", thePicture,
         [](T& t, const Answer& answer) {
             t.Opens([&t] { t.ChooseMenuItemWithArrows('o', QStringLiteral("Edit &Image")); },
                     answer);
         },
         [](QWidget* d) {
             auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(d);
             ASSERT_NE(editor, nullptr);
             editor->PaintCtrl().GetImage().SetPixelRGB(3, 3, qRgb(255, 255, 0));
             editor->GridBox()->click();
         }},
        {"Image Editor, Adjust Color", thePicture, effect(clsPaintBitmapEditDlg::kColorButton),
         slide([](QWidget* d) { return static_cast<clsAdjustColorDlg*>(d)->Brightness(); }, 30)},
        {"Image Editor, Smoothness", thePicture, effect(clsPaintBitmapEditDlg::kSmoothnessButton),
         slide([](QWidget* d) { return static_cast<clsSmoothnessDlg*>(d)->Smoothness(); }, 20)},
        {"Image Editor, Hue & Saturation", thePicture,
         effect(clsPaintBitmapEditDlg::kHueSaturationButton),
         slide([](QWidget* d) { return static_cast<clsHueSaturationDlg*>(d)->Hue(); }, 30)},
        {"Image Editor, Rotation", thePicture, effect(clsPaintBitmapEditDlg::kRotationButton),
         [](QWidget* d) {
             static_cast<clsRotationDlg*>(d)->KindButton(clsRotationDlg::kMirror)->click();
         },
         true},
        {"Image Editor, Resize/Crop", thePicture,
         [](T& t, const Answer& answer) {
             t.FromImageEditor([&](clsPaintBitmapEditDlg& editor) {
                 clsPaintToolsBar& tools = editor.ToolsBar();
                 const int button = tools.CommandToIndex(int(clsPaintToolsBar::kResizeCrop));
                 t.Opens(
                     [&] {
                         QTest::mouseClick(tools.Strip(), Qt::LeftButton, {},
                                           tools.GetItemRect(button).center());
                     },
                     answer);
             });
         },
         [](QWidget* d) { TypeInto(d->findChild<QLineEdit*>(), QStringLiteral("57")); }, true},
        {"Image Editor, Arrow Settings", thePicture,
         [](T& t, const Answer& answer) {
             t.FromImageEditor([&](clsPaintBitmapEditDlg& editor) {
                 t.Opens([&] { ClickExtraButton(editor.ToolsBar().ArrowStyleDropDown()); }, answer);
             });
         },
         [](QWidget* d) {
             TypeInto(static_cast<clsArrowSettingsDlg*>(d)->WidthBox()->Edit(),
                      QStringLiteral("44"));
         }},
        {"Image Editor, the Text Editor's font", thePicture, textTool, AnotherSize},
    };

    testsupport::RealChoiceDialogs prompts;
    StartAtWork();
    for (const DialogRow& row : rows) {
        row.prepare(*this);
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (ok ? ", OK" : ", Cancel after a change"));
            const Seen before = Look();
            row.reach(*this, [&row, ok](QWidget* dialog) {
                if (ok) {
                    Ok(dialog);
                } else {
                    row.change(dialog);
                    Cancel(dialog);
                }
            });
            const Seen after = Look();
            EXPECT_EQ(Differing(before.options, after.stored), "") << "the stored options";
            EXPECT_EQ(Differing(before.options, after.options), "") << "the options";
            if (ok && row.okActs) {
                Key(Qt::Key_Z, Qt::ControlModifier); // Undo
                continue;
            }
            EXPECT_TRUE(after.document == before.document) << "the animation";
            EXPECT_TRUE(after.page == before.page) << "the page drawn";
            EXPECT_TRUE(after.frameList == before.frameList) << "the Frame List";
        }
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace

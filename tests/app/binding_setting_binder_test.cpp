// The binder between widgets and settings, on a few widgets made by control name, with a page
// rule that only records which controls it was asked about.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include "binding/setting_binder.h"
#include "editor/editor_rules.h"
#include "pages/page_layout.h"
#include "support/scripted_ui.h"
#include "widget_terms.h"

namespace karvelon {
namespace {

using namespace widget_terms;

// A page rule whose reset and applyAll do nothing and whose clicked only appends the setting's
// name to the log it was given and returns true. A test can then read which settings the binder
// reported as edited by the user, how often, and in what order.
class RecordingRules final : public PageRules {
public:
    // The log is held by reference; the fixture passes its own `clicked` vector, so every report
    // lands where the tests read it.
    explicit RecordingRules(std::vector<std::string>& log) : log_(log) {}
    void reset(EditorModel&) override {}
    void applyAll(EditorModel&, Ui&) override {}
    bool clicked(EditorModel&, Ui&, Setting& s) override {
        log_.push_back(s.name());
        return true;
    }

private:
    std::vector<std::string>& log_;
};

// The fixture builds one column with five setting widgets made by control name and a plain line
// edit named NotASetting, then binds the whole tree. Members are built in declaration order, so ui
// and model exist before rules takes them, and clicked exists before the constructor body adds the
// recording rule. binder is declared last, so it is destroyed first.
class Binder : public ::testing::Test {
protected:
    Binder() : rules(model, ui), controls(model) {
        rules.add(std::make_unique<RecordingRules>(clicked));
        root = std::make_unique<QWidget>();
        auto* v = new QVBoxLayout(root.get());
        v->addWidget(controls.check("CB_input1", QStringLiteral("Активировать")));
        v->addWidget(controls.spin("Delay_IN1"));
        v->addWidget(controls.edit("Text_SMS_IN1"));
        v->addWidget(controls.combo("Type_input_IN1"));
        v->addWidget(controls.display("Label_Videokadr_in1"));
        auto* stranger = new QLineEdit;
        stranger->setObjectName(QStringLiteral("NotASetting"));
        v->addWidget(stranger);
        // The binder is made only after every widget is in the tree, then bound over the root. The
        // root is shown so the widgets can take focus and key events.
        binder = std::make_unique<SettingBinder>(model, rules);
        binder->bind(root.get());
        root->show();
    }

    // Finds a widget under the root by objectName; null when no widget has that name or it is not
    // a W.
    template <class W>
    W* w(const char* name) {
        return root->findChild<W*>(QString::fromLatin1(name));
    }

    test::ScriptedUi ui;
    EditorModel model;
    EditorRules rules;
    pages::Controls controls;
    std::vector<std::string> clicked;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<SettingBinder> binder;
};

TEST_F(Binder, userEditSetsTheSettingThenRunsItsRuleOnce) {
    // If a second bind over the same tree connected the widgets again, the one click below would
    // run the rule twice and clicked would hold two names.
    binder->bind(root.get());  // binding again adds nothing
    clickOn(w<QCheckBox>("CB_input1"));
    EXPECT_TRUE(model.wired[0].activate.value());
    EXPECT_EQ(clicked, std::vector<std::string>{"CB_input1"});

    clicked.clear();
    typeText(w<QLineEdit>("Text_SMS_IN1"), QStringLiteral("Дверь"));
    EXPECT_EQ(model.wired[0].smsText.value(), "Дверь");
    // The five letters of "Дверь" are five separate edits, so the rule runs five times, not once
    // for the whole word.
    EXPECT_EQ(clicked.size(), 5u);  // one per letter, as the field's change handler runs

    clicked.clear();
    auto* type = w<QComboBox>("Type_input_IN1");
    type->setFocus();
    // One key press is one user change of the list, so the rule runs exactly once for it.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(model.wired[0].type.index(), 1);
    EXPECT_EQ(clicked, std::vector<std::string>{"Type_input_IN1"});
}

// Values, enabled state and visibility set from the model side reach the widgets without running
// any page rule, so clicked stays empty.
TEST_F(Binder, modelChangesAreShownAndRunNoRule) {
    model.wired[0].activate.set(true);
    model.wired[0].armDelay.set(77);
    model.wired[0].smsText.set("Окно");
    model.wired[0].type.set(2);
    model.wired[0].sdVideoLabel.set("2м 5с");
    model.wired[0].armDelay.setEnabled(false);
    model.wired[0].smsText.setVisible(false);
    EXPECT_TRUE(w<QCheckBox>("CB_input1")->isChecked());
    EXPECT_EQ(w<QSpinBox>("Delay_IN1")->value(), 77);
    EXPECT_EQ(w<QLineEdit>("Text_SMS_IN1")->text(), QStringLiteral("Окно"));
    EXPECT_EQ(w<QComboBox>("Type_input_IN1")->currentIndex(), 2);
    EXPECT_EQ(w<QLabel>("Label_Videokadr_in1")->text(), QStringLiteral("2м 5с"));
    EXPECT_FALSE(w<QSpinBox>("Delay_IN1")->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("Text_SMS_IN1")->isHidden());
    EXPECT_TRUE(clicked.empty());
    // NotASetting matches no setting name, so the binder holds no widget for it.
    EXPECT_EQ(binder->widgetsFor("NotASetting").size(), 0u);
    // A list left without a choice shows none.
    model.wired[0].type.clear();
    // A cleared choice leaves the combo with no current item, which Qt reports as -1.
    EXPECT_EQ(w<QComboBox>("Type_input_IN1")->currentIndex(), -1);
}

TEST_F(Binder, outlivedWidgetsAndBinderAreLetGo) {
    // Widgets gone first: the model may still change.
    root.reset();
    // The widgets are already destroyed, so this model change must not reach them, and the binder
    // must have dropped its records of them.
    model.wired[0].armDelay.set(5);
    EXPECT_TRUE(binder->widgetsFor("Delay_IN1").empty());

    // Binder gone first: the registry no longer calls it.
    root = std::make_unique<QWidget>();
    // The new spin box is bound under a fresh root, then the binder is destroyed before the next
    // model change.
    auto* spin = controls.spin("Delay_IN1");
    spin->setParent(root.get());
    binder->bind(root.get());
    binder.reset();
    model.wired[0].armDelay.set(9);
    // The spin box keeps the 5 the model held while it was bound, because the destroyed binder no
    // longer forwards changes.
    EXPECT_EQ(spin->value(), 5);
}

TEST_F(Binder, pageDescriptionFaultsAreFoundWhenThePageIsBuilt) {
    // Each of these is rejected while the page is being built: a name no setting has, a setting
    // name given to the wrong kind of widget (a spin box for a check box's setting), and a group
    // made with a setting's name.
    EXPECT_THROW(controls.check("No_Such_Control", QStringLiteral("x")), std::invalid_argument);
    EXPECT_THROW(controls.spin("CB_input1"), std::invalid_argument);
    EXPECT_THROW(controls.group("Text_SMS_IN1", QString()), std::invalid_argument);
}

}  // namespace
}  // namespace karvelon

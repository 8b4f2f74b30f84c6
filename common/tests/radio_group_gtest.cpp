// The radio group's handler signal: it follows the choice from a click and from code, never
// reports clearing or replaced items, and an index outside the items chooses none.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "common/control_state_store.h"
#include "common/radio_group.h"
#include "platform/ini_file.h"

using zelvo::common::ControlStateStore;
using zelvo::common::RadioGroup;

namespace {

// Collects the first argument of each recorded emission, which is the new index.
QList<int> changes(const QSignalSpy& spy) {
    QList<int> out;
    for (const auto& args : spy) out.push_back(args.at(0).toInt());
    return out;
}

TEST(RadioGroupChange, FollowsClicksAndCodeButNeverClearingOrTheSameItem) {
    RadioGroup group("Wyślij zlecenie");
    group.addItems({"PKC", "Z limitem (zł/pkt.)", "Z limitem (% odchylenia)"});
    QSignalSpy spy(&group, &RadioGroup::itemChanged);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));

    QTest::mouseClick(group.item(1), Qt::LeftButton);
    QTest::mouseClick(group.item(1), Qt::LeftButton);  // already chosen: no change
    group.setItemIndex(2);
    group.setItemIndex(2);
    // Clearing sends nothing, so setting 2 afterwards counts as a change again.
    group.setItemIndex(-1);
    group.setItemIndex(2);  // chosen again after clearing: a change
    // Traced: the first click gives 1 and the second click nothing. setItemIndex(2) gives 2 and
    // the repeat nothing. Clearing gives nothing, and 2 again gives 2.
    EXPECT_EQ(changes(spy), (QList<int>{1, 2, 2}));
    EXPECT_EQ(group.itemIndex(), 2);
}

TEST(RadioGroupChange, IndexesOutsideTheItemsChooseNone) {
    RadioGroup group;
    group.addItems({"a", "b"});
    QSignalSpy spy(&group, &RadioGroup::itemChanged);
    for (int index : {1, 2, -5, 0, 7}) {
        group.setItemIndex(index);
        // Traced over two items: 1 is chosen and signalled. 2, -5 and 7 give -1 without a signal,
        // and 0 is chosen and signalled, so the spy holds {1, 0}.
        EXPECT_EQ(group.itemIndex(), index == 0 || index == 1 ? index : -1) << index;
    }
    EXPECT_EQ(changes(spy), (QList<int>{1, 0}));
}

TEST(RadioGroupChange, ReplacedItemsLeaveNoChoiceAndSendNothing) {
    QWidget form;
    auto* group = new RadioGroup("Wyślij zlecenie", &form);
    group->addItems({"PKC", "Z limitem (zł/pkt.)", "Z limitem (% odchylenia)"});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    group->setItemIndex(1);
    QSignalSpy spy(group, &RadioGroup::itemChanged);
    QSignalSpy clicks(group, &RadioGroup::itemClicked);

    // Replacing the items drops the earlier choice of 1. The index becomes -1 and no signal is
    // sent.
    group->setItems({"Bez limitu", "Z limitem (zł/pkt.) "});
    EXPECT_EQ(group->count(), 2);
    EXPECT_EQ(group->itemIndex(), -1);
    EXPECT_EQ(group->item(1)->text(), "Z limitem (zł/pkt.) ");
    // The form was already shown, so the new buttons must appear without a further show().
    EXPECT_TRUE(group->item(1)->isVisible());
    EXPECT_EQ(spy.count(), 0);

    // the new items are the group's: a click on one is a change
    QTest::mouseClick(group->item(1), Qt::LeftButton);
    EXPECT_EQ(changes(spy), (QList<int>{1}));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(RadioGroupChange, ColumnsPutItemsSideBySide) {
    QWidget form;
    auto* group = new RadioGroup(QString(), &form);
    // 200 by 40 pixels gives room for the two columns to sit side by side.
    group->setGeometry(0, 0, 200, 40);
    group->addItems({"%", "zł/pkt."});
    group->setColumns(2);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_LT(group->item(0)->geometry().right(), group->item(1)->geometry().left());
    EXPECT_EQ(group->item(0)->geometry().top(), group->item(1)->geometry().top());
}

TEST(RadioGroupChange, AStoredIndexOutsideTheItemsLoadsAsNoChoice) {
    ControlStateStore defs;
    defs.iniFile = "radio.ini";
    // The stored index 2 is outside the two items that the group will have.
    ASSERT_TRUE(zelvo::platform::IniFile(defs.iniFile).writeString("DATA", "rgOrders", "2"));
    QWidget form;
    auto* group = new RadioGroup(&form);
    group->setObjectName("rgOrders");
    group->addItems({"Bez limitu", "Z limitem (zł/pkt.) "});
    group->setItemIndex(1);
    defs.load(form, 0, "DATA");
    // The load gives no choice even though item 1 was chosen before it.
    EXPECT_EQ(group->itemIndex(), -1);
}

}  // namespace

// Both intrusive table templates behave alike; the typed suite runs every case on each.
#include "typesafeprocess/p_system/structentrytable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "system/datastruct/structentrytable2.h"

namespace {

// Entries carry their own links (pNext and pPrev, checked below) through StructEntry; name is the
// one letter that Walk collects.
struct Item : StructEntry {
    char name = 0;
};

// Walk opens an iterator on list n, joins the names in walk order and closes the walk with End. An
// iterator left open ends the process (see the death test below).
template <class Table>
std::string Walk(Table& table, int n) {
    std::string names;
    // The iterator is declared outside the loop so that End can be called after the walk.
    typename Table::Iterator it;
    for (Item* item = it.Begin(table, n); item != nullptr; item = it.Next()) names += item->name;
    it.End();
    return names;
}

template <class Table>
class EntryTable : public ::testing::Test {
protected:
    Table table;
    // The empty braces value-initialise each Item's StructEntry base.
    Item a{{}, 'A'}, b{{}, 'B'}, c{{}, 'C'};
};

using Tables = ::testing::Types<StructEntryTable<Item, 3>, StructEntryTable2<Item, 3>>;
// Each TYPED_TEST below runs once on StructEntryTable and once on StructEntryTable2, both with
// three lists.
TYPED_TEST_SUITE(EntryTable, Tables);

TYPED_TEST(EntryTable, EntriesComeOutOldestFirstPerList) {
    auto& t = this->table;
    // Add returns 1 when the entry was put into a list.
    EXPECT_EQ(1, t.Add(&this->a, 0));
    EXPECT_EQ(1, t.Add(&this->b, 2));
    EXPECT_EQ(1, t.Add(&this->c, 0));
    EXPECT_EQ("AC", Walk(t, 0));
    EXPECT_EQ("", Walk(t, 1));
    EXPECT_EQ("B", Walk(t, 2));
    // Walk has closed its iterator, so the walk count is back to 0.
    EXPECT_EQ(0, t.GetAtomicCount());
}

TYPED_TEST(EntryTable, AddToAListBeyondTheCountChangesNothing) {
    auto& t = this->table;
    // Lists are numbered 0 to 2 here. For list 3 Add returns 0 and leaves the entry's links
    // untouched.
    EXPECT_EQ(0, t.Add(&this->a, 3));
    EXPECT_EQ(nullptr, this->a.pNext);
    EXPECT_EQ("", Walk(t, 0) + Walk(t, 1) + Walk(t, 2));
}

TYPED_TEST(EntryTable, RemoveJoinsNeighboursAndIgnoresDetachedEntries) {
    auto& t = this->table;
    t.Add(&this->a, 1);
    t.Add(&this->b, 1);
    t.Add(&this->c, 1);
    // Removing the middle entry joins A to C and clears both of B's links.
    t.Remove(&this->b);
    EXPECT_EQ(nullptr, this->b.pNext);
    EXPECT_EQ(nullptr, this->b.pPrev);
    EXPECT_EQ("AC", Walk(t, 1));
    t.Remove(&this->b);  // detached: nothing happens
    EXPECT_EQ("AC", Walk(t, 1));
    t.Remove(&this->a);
    t.Remove(&this->c);
    EXPECT_EQ("", Walk(t, 1));
    t.Add(&this->b, 1);  // a removed entry can be added again
    EXPECT_EQ("B", Walk(t, 1));
}

TYPED_TEST(EntryTable, ClearEmptiesEveryList) {
    auto& t = this->table;
    t.Add(&this->a, 0);
    t.Add(&this->b, 2);
    t.Clear();
    EXPECT_EQ("", Walk(t, 0) + Walk(t, 2));
    // Clear keeps the number of lists.
    EXPECT_EQ(3, t.GetListNum());
}

TYPED_TEST(EntryTable, AnOpenWalkGuardsTheTable) {
    auto& t = this->table;
    t.Add(&this->a, 0);
    typename TypeParam::Iterator outer, inner;
    // Two walks are open at once on one table, and each Begin raises the count by one.
    EXPECT_EQ(&this->a, outer.Begin(t, 0));
    EXPECT_EQ(nullptr, inner.Begin(t, 3));  // no such list, but the table is guarded all the same
    EXPECT_EQ(2, t.GetAtomicCount());
    // While a walk is open, Add, Remove and Clear each stop.
    EXPECT_STOP(t.Add(&this->b, 0), "0==m_atomicCount");
    EXPECT_STOP(t.Remove(&this->a), "0==m_atomicCount");
    EXPECT_STOP(t.Clear(), "0==m_atomicCount");
    inner.End();
    // One open walk is enough to keep the guard.
    EXPECT_STOP(t.Add(&this->b, 0), "0==m_atomicCount");
    outer.End();
    EXPECT_EQ(0, t.GetAtomicCount());
    EXPECT_EQ(1, t.Add(&this->b, 0));
    EXPECT_EQ("AB", Walk(t, 0));
}

// A stop inside a walk (a required lookup that finds nothing) passes through the open iterator:
// the walk is closed on the way, the stop arrives as itself and the table can be changed again.
TYPED_TEST(EntryTable, AStopPassingThroughAnOpenWalkClosesIt) {
    // The iterator is still open when VM_STOP leaves the lambda. The count of 0 afterwards shows
    // that leaving its scope closed the walk.
    auto& t = this->table;
    t.Add(&this->a, 0);
    auto walkThenStop = [&t] {
        typename TypeParam::Iterator it;
        it.Begin(t, 0);
        VM_STOP("found");
    };
    EXPECT_STOP(walkThenStop(), "found");
    EXPECT_EQ(0, t.GetAtomicCount());
    EXPECT_EQ(1, t.Add(&this->b, 0));
    EXPECT_EQ("AB", Walk(t, 0));
}

TYPED_TEST(EntryTable, NextAfterTheEndStaysAtTheEnd) {
    auto& t = this->table;
    t.Add(&this->a, 0);
    typename TypeParam::Iterator it;
    EXPECT_EQ(&this->a, it.Begin(t, 0));
    // Next past the last entry returns null, and keeps returning null.
    EXPECT_EQ(nullptr, it.Next());
    EXPECT_EQ(nullptr, it.Next());
    it.End();
}

TYPED_TEST(EntryTable, EndWithoutBeginStops) {
    typename TypeParam::Iterator it;
    // End without Begin stops on the iterator's check of m_pO.
    EXPECT_STOP(it.End(), "m_pO");
}

TYPED_TEST(EntryTable, WalksOverDataEntriesReturnThePayload) {
    using Entry = StructDataEntry<int>;
    using Table = std::conditional_t<std::is_same_v<TypeParam, StructEntryTable<Item, 3>>,
                                     StructEntryTable<Entry, 1>, StructEntryTable2<Entry, 1>>;
    // A one-list table of the same template as the current run.
    Table table;
    Entry e1, e2;
    e1.data = 10;
    e2.data = 20;
    table.Add(&e1, 0);
    table.Add(&e2, 0);
    typename Table::Iterator it;
    std::vector<int> seen;
    // FirstData and NextData return pointers to each entry's data, not to the entries.
    for (int* p = it.FirstData(table); p != nullptr; p = it.NextData()) seen.push_back(*p);
    it.End();
    EXPECT_EQ((std::vector<int>{10, 20}), seen);
}

template <class Table>
void LeaveAWalkOpen() {
    Table table;
    typename Table::Iterator it;
    // The iterator goes out of scope without End. Its check then ends the process, which is why a
    // death test is used here and not EXPECT_STOP.
    it.Begin(table, 0);
}

TEST(EntryTableDeathTest, AnIteratorLeftOpenStopsWhenItGoes) {
    using Table1 = StructEntryTable<Item, 3>;
    using Table2 = StructEntryTable2<Item, 3>;
    EXPECT_DEATH(LeaveAWalkOpen<Table1>(), "NULL==m_pO");
    EXPECT_DEATH(LeaveAWalkOpen<Table2>(), "NULL==m_pO");
}

TEST(StructEntryTable, PopBackTakesTheOldestEntry) {
    StructEntryTable<Item, 2> table;
    Item a{{}, 'A'}, b{{}, 'B'}, c{{}, 'C'};
    table.Add(&a, 1);
    table.Add(&b, 1);
    table.Add(&c, 1);
    // PopBack returns the entry added first (A, not C), clears its link and leaves B and C in
    // order.
    EXPECT_EQ(&a, table.PopBack(1));
    EXPECT_EQ(nullptr, a.pNext);
    EXPECT_EQ("BC", Walk(table, 1));
    // An empty list and a list number past the count both give null.
    EXPECT_EQ(nullptr, table.PopBack(0));
    EXPECT_EQ(nullptr, table.PopBack(2));
    StructEntryTable<Item, 2>::Iterator it;
    it.Begin(table, 0);
    // PopBack is guarded like the other changes.
    EXPECT_STOP(table.PopBack(1), "0==m_atomicCount");
    it.End();
}

}  // namespace

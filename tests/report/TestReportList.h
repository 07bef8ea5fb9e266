// A small report list for tests: three columns (a number with its own numeric order, and two
// texts compared as texts), rows that can be hidden from Refresh, and a progress format.
#pragma once

#include <cwchar>
#include <set>

#include "report/ReportListView.h"

class TestRow : public ReportItem {
  public:
    const wchar_t* GetCellText(int column, wchar_t* buffer) override {
        switch (column) {
        case 0:
            std::swprintf(buffer, kTextBufferSize, L"%d", number);
            return buffer;
        case 1:
            return name ? name : L"";
        case 2:
            return note ? note : L"";
        default:
            return L"";
        }
    }
    int CompareTo(int column, const ReportItem* other) override {
        if (column != 0)
            return kNoOwnOrder;
        int theirs = static_cast<const TestRow*>(other)->number;
        return number > theirs ? 1 : (number < theirs ? -1 : 0);
    }

    int number = 0;
    const wchar_t* name = nullptr; // static texts only: rows are copied bitwise
    const wchar_t* note = nullptr;
};

inline TestRow MakeRow(int number, const wchar_t* name = L"", const wchar_t* note = L"") {
    TestRow row;
    row.number = number;
    row.name = name;
    row.note = note;
    return row;
}

class TestReportList : public ReportListView {
  public:
    int GetRecordSize() override { return sizeof(TestRow); }
    const wchar_t* GetProgressFormat() override { return progressFormat; }
    bool IsItemShown(ReportItem*, int index) override { return hidden.count(index) == 0; }

    TestRow* Row(int index) { return static_cast<TestRow*>(GetItemAt(index)); }

    const wchar_t* progressFormat = L"Loaded %d";
    std::set<int> hidden; // store indexes that Refresh must not show

  protected:
    const ColumnTableEntry* GetColumnTable(int& count) override {
        static const ColumnTableEntry table[] = {
            {0, LVCF_WIDTH | LVCF_TEXT, LVCFMT_LEFT, 80, 0, L"", 1, 10},
            {1, LVCF_WIDTH | LVCF_TEXT, LVCFMT_LEFT, 120, 0, L"", 1, 20},
            {2, LVCF_WIDTH | LVCF_TEXT, LVCFMT_LEFT, 160, 0, L"", 1, 30},
        };
        count = 3;
        return table;
    }
};

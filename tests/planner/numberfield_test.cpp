// What the planner's input lines take as they are typed.
#include <gtest/gtest.h>

#include "numberfield.h"
#include "numbers.h"

namespace {

struct Case {
  FieldKind kind;
  const wchar_t* text;
  bool holds;
};

TEST(NumberField, HoldsOnlyWhatANumberOfItsKindCanBe) {
  const FieldKind N = FieldKind::Number, S = FieldKind::SignedNumber, T = FieldKind::Text;
  const Case cases[] = {
      {N, L"", true},     {N, L"0", true},     {N, L"45", true},    {N, L"999", true},
      {N, L"abc", false}, {N, L"4a", false},   {N, L"-", false},    {N, L"-3", false},
      {N, L" 2", false},  {N, L"+2", false},   {N, L"1.5", false},  {N, L"\u0663", false},
      {S, L"", true},     {S, L"-", true},     {S, L"-3", true},    {S, L"12", true},
      {S, L"x", false},   {S, L"ab", false},   {S, L"---3", false}, {S, L"--3", false},
      {S, L"5-", false},  {S, L"3-4", false},  {S, L"-a", false},   {S, L" -1", false},
      {T, L"Homeworld", true}, {T, L"#12", true}, {T, L"", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldHolds(c.kind, c.text), c.holds)
        << "kind " << static_cast<int>(c.kind) << ", " << testing::PrintToString(c.text);
}

// A field is typed a character at a time: each character that would leave the field holding
// something a number cannot be is refused, the rest are kept.
std::wstring Typed(FieldKind kind, const std::wstring& keys) {
  std::wstring text;
  for (wchar_t k : keys)
    if (FieldHolds(kind, text + k)) text += k;
  return text;
}

TEST(NumberField, TypedLettersAreLeftOut) {
  EXPECT_EQ(Typed(FieldKind::Number, L"4abc5"), L"45");
  EXPECT_EQ(Typed(FieldKind::Number, L"abc"), L"");
  EXPECT_EQ(Typed(FieldKind::Number, L"-12"), L"12");
  EXPECT_EQ(Typed(FieldKind::SignedNumber, L"---3"), L"-3");
  EXPECT_EQ(Typed(FieldKind::SignedNumber, L"1-2"), L"12");
  EXPECT_EQ(Typed(FieldKind::SignedNumber, L"x"), L"");
}

// Whatever a number field can hold is read as the C library's atoi reads it.
TEST(NumberField, WhatItHoldsReadsAsBefore) {
  EXPECT_EQ(ReadNumber("45"), 45);
  EXPECT_EQ(ReadNumber("-3"), -3);
  EXPECT_EQ(ReadNumber("-"), 0);
  EXPECT_EQ(ReadNumber(""), 0);
}

}  // namespace

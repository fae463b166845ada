/*
 * Checks conversion between UTF-8 and the one-byte code page 1251 in both directions, first over
 * all 256 bytes, then on known words, and last on input that has no counterpart there.
 */
#include "common/Cp1251.h"

#include <gtest/gtest.h>

using namespace zk;

TEST(Cp1251, EveryByteSurvivesBothWays) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Cp1251FromUtf8(Utf8FromCp1251(all)), all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(b))), b) << b;
}

TEST(Cp1251, KnownCharacters) {
    struct Row {
        const char* utf8;
        const char* cp1251;
    } rows[] = {
        {"Зоркубик", "\xC7\xEE\xF0\xEA\xF3\xE1\xE8\xEA"},
        {"Ёё", "\xA8\xB8"},
        {"Ая", "\xC0\xFF"},
        {"№€«»", "\xB9\x88\xAB\xBB"},
        {"   Победа!", "   \xCF\xEE\xE1\xE5\xE4\xE0!"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(W(r.utf8), r.cp1251) << r.utf8;
        EXPECT_EQ(Utf8FromCp1251(r.cp1251), r.utf8) << r.utf8;
    }
}

TEST(Cp1251, UnassignedByteIsKeptAsC1Control) {
    // 0x98 has no character in the code page; mapping it to U+0098 keeps the round trip over all
    // bytes lossless.
    EXPECT_EQ(Cp1251ToUnicode(0x98), U'\u0098');
    EXPECT_EQ(Utf8FromCp1251("\x98"), "\xC2\x98");
}

TEST(Cp1251, WhatTheCodePageLacksBecomesQuestionMark) {
    EXPECT_EQ(UnicodeToCp1251(U'日'), -1);
    EXPECT_EQ(Cp1251FromUtf8("a日b"), "a?b");
    EXPECT_EQ(Cp1251FromUtf8("😀"), "?");
    // Malformed UTF-8: a lone continuation byte, a cut-off sequence, an overlong form.
    EXPECT_EQ(Cp1251FromUtf8("\x80x"), "?x");
    EXPECT_EQ(Cp1251FromUtf8("x\xD0"), "x?");
    EXPECT_EQ(Cp1251FromUtf8("\xC0\xAF"), "??");
    // A surrogate encoded as UTF-8 is malformed, so its three bytes give three marks, while the
    // valid four-byte emoji above gives one.
    EXPECT_EQ(Cp1251FromUtf8("\xED\xA0\x80"), "???");
}

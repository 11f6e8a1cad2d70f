// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prompt.h"

#include <gtest/gtest.h>

using R = TPromptResult;
using B = TPromptButtons;

// The scripted prompt hands out queued results in order, so the first two boxes get No and Retry.
// The later OK-only boxes find the queue empty and get Ok. Every box is recorded with its text,
// caption, icon, buttons and answer, whichever call showed it.
TEST(Prompt, ScriptedAnswersFromItsQueueAndRecordsEveryBox) {
    TScriptedPrompt script;
    // While installed is alive, Prompts() returns the scripted prompt, so all the calls below go
    // to script.
    TScopedPrompts installed(script);
    script.Answer(R::No);
    script.Answer(R::Retry);

    EXPECT_EQ(Prompts().Ask(QStringLiteral("Änderungen speichern?"), B::YesNoCancel), R::No);
    EXPECT_EQ(
        Prompts().Message(QStringLiteral("Datei belegt"), TPromptIcon::Warning, B::RetryCancel),
        R::Retry);
    Prompts().Information(QStringLiteral("info"));
    Prompts().Warning(QStringLiteral("warn"));
    Prompts().Error(QStringLiteral("err"));
    Prompts().ShowMessage(QStringLiteral("TranslationList-Error!"));
    // custom sets only text and caption, so its icon and buttons keep their defaults, which the
    // expected table shows to be Information and Ok. Its own caption replaces the default caption.
    TPromptRequest custom;
    custom.Text = QStringLiteral("other caption");
    custom.Caption = QStringLiteral("Öffnen");
    EXPECT_EQ(Prompts().Show(custom), R::Ok);

    EXPECT_EQ(
        script.Texts(),
        QStringList({QStringLiteral("Änderungen speichern?"), QStringLiteral("Datei belegt"),
                     QStringLiteral("info"), QStringLiteral("warn"), QStringLiteral("err"),
                     QStringLiteral("TranslationList-Error!"), QStringLiteral("other caption")}));
    const auto& h = script.History();
    ASSERT_EQ(h.size(), 7);
    // Row i describes box i in call order. Ask defaults to the Confirmation icon and ShowMessage
    // to no icon. Every call without an explicit caption gets the same default caption.
    struct Expected {
        TPromptIcon icon;
        B buttons;
        R answer;
        const char* caption;
    } expected[] = {
        {TPromptIcon::Confirmation, B::YesNoCancel, R::No, "Kavro"},
        {TPromptIcon::Warning, B::RetryCancel, R::Retry, "Kavro"},
        {TPromptIcon::Information, B::Ok, R::Ok, "Kavro"},
        {TPromptIcon::Warning, B::Ok, R::Ok, "Kavro"},
        {TPromptIcon::Error, B::Ok, R::Ok, "Kavro"},
        {TPromptIcon::None, B::Ok, R::Ok, "Kavro"},
        {TPromptIcon::Information, B::Ok, R::Ok, "Öffnen"},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(h[i].Request.Icon, expected[i].icon) << i;
        EXPECT_EQ(h[i].Request.Buttons, expected[i].buttons) << i;
        EXPECT_EQ(h[i].Answer, expected[i].answer) << i;
        EXPECT_EQ(h[i].Request.Caption, QString::fromUtf8(expected[i].caption)) << i;
    }
    // Both queued answers were used and neither was rejected, so nothing is pending and no script
    // error was logged.
    EXPECT_EQ(script.PendingAnswers(), 0);
    EXPECT_TRUE(script.ScriptErrors().isEmpty());
}

// With the queue empty, the cautious fallback picks Cancel, No or Abort, or Ok when Ok is the only
// button. The DefaultButton fallback picks the given default if the set offers it, otherwise the
// first button. For example, YesNoCancel with default Retry does not offer Retry, so byDefault
// answers Yes.
TEST(Prompt, EmptyQueueAnswersCautiouslyOrWithTheDefaultButton) {
    struct Case {
        B buttons;
        R defaultButton;
        R cautious;
        R byDefault;
    } cases[] = {
        {B::Ok, R::None, R::Ok, R::Ok},
        {B::OkCancel, R::None, R::Cancel, R::Ok},
        {B::OkCancel, R::Cancel, R::Cancel, R::Cancel},
        {B::YesNo, R::None, R::No, R::Yes},
        {B::YesNo, R::No, R::No, R::No},
        {B::YesNoCancel, R::No, R::Cancel, R::No},
        {B::YesNoCancel, R::Retry, R::Cancel, R::Yes}, // a default outside the set is ignored
        {B::RetryCancel, R::None, R::Cancel, R::Retry},
        {B::AbortRetryIgnore, R::Ignore, R::Abort, R::Ignore},
    };
    // Both prompts are used directly rather than installed, so Prompts() plays no part here.
    TScriptedPrompt cautious;
    TScriptedPrompt byDefault;
    byDefault.SetFallback(TScriptedPrompt::TFallback::DefaultButton);
    for (const Case& c : cases) {
        // The case's index in the array is streamed into failure messages to identify the failing
        // row.
        const int n = static_cast<int>(&c - cases);
        EXPECT_EQ(cautious.Ask(QStringLiteral("q"), c.buttons, TPromptIcon::Confirmation,
                               c.defaultButton),
                  c.cautious)
            << n;
        EXPECT_EQ(byDefault.Ask(QStringLiteral("q"), c.buttons, TPromptIcon::Confirmation,
                                c.defaultButton),
                  c.byDefault)
            << n;
    }
}

// A queued answer whose button the box lacks is not returned. The box gets its fallback answer
// instead (Ok here), and a script error naming the box text is logged. The rejected answer is
// still consumed, so the next box receives the following queued answer.
TEST(Prompt, AnswerWithoutItsButtonIsAScriptError) {
    TScriptedPrompt script;
    script.Answer(R::Yes); // meant for a question, but an OK box comes
    script.Answer(R::No);
    script.Information(QStringLiteral("Gespeichert"));
    EXPECT_EQ(script.History().last().Answer, R::Ok);
    ASSERT_EQ(script.ScriptErrors().size(), 1);
    EXPECT_TRUE(script.ScriptErrors().first().contains(QLatin1String("Gespeichert")));
    EXPECT_EQ(script.Ask(QStringLiteral("?")), R::No); // the queue went on

    // Clear empties both the recorded history and the error log.
    script.Clear();
    EXPECT_TRUE(script.History().isEmpty());
    EXPECT_TRUE(script.ScriptErrors().isEmpty());
}

// TScopedPrompts nests like a stack: on destruction each one restores whichever service was
// current when it was created.
TEST(Prompt, InstallingAndRestoringTheService) {
    TPromptService* builtIn = &Prompts();
    {
        TScriptedPrompt outer;
        TScopedPrompts a(outer);
        EXPECT_EQ(&Prompts(), &outer);
        {
            TScriptedPrompt inner;
            TScopedPrompts b(inner);
            EXPECT_EQ(&Prompts(), &inner);
            Prompts().Error(QStringLiteral("x"));
            EXPECT_EQ(inner.History().size(), 1);
            EXPECT_TRUE(outer.History().isEmpty());
        }
        EXPECT_EQ(&Prompts(), &outer);
    }
    EXPECT_EQ(&Prompts(), builtIn);
    // The built-in service never blocks: it gives the cautious answer.
    EXPECT_EQ(Prompts().Ask(QStringLiteral("Überschreiben?"), B::YesNo), R::No);
}

// An empty caption means no override. Setting captions and then clearing them again leaves the
// shared caption table unchanged for later tests.
TEST(Prompt, ButtonCaptions) {
    SetPromptButtonCaption(R::Yes, QString());
    EXPECT_EQ(PromptButtonCaption(R::Yes), QString());
    SetPromptButtonCaption(R::Yes, QStringLiteral("Ja"));
    SetPromptButtonCaption(R::No, QStringLiteral("Nein"));
    EXPECT_EQ(PromptButtonCaption(R::Yes), QStringLiteral("Ja"));
    EXPECT_EQ(PromptButtonCaption(R::No), QStringLiteral("Nein"));
    SetPromptButtonCaption(R::Yes, QString());
    SetPromptButtonCaption(R::No, QString());
    EXPECT_EQ(PromptButtonCaption(R::Yes), QString());
}

// The main window: every control, the event handlers, the run state.
//
// The controls are built by small builders, one per area (Form1*.cpp); the
// handlers of each area live in a file of their own (*Handlers.cpp); start and
// the start-up steps in RunState.cpp and StartUp.cpp.
#pragma once

#include <chrono>
#include <functional>

#include "app/AppState.h"
#include "base/AddFile.h"
#include "grammar/GrammarFilter.h"
#include "lexicon/HunspellDictionary.h"
#include "query/QueryEngine.h"
#include "ui/TBitBtn.h"
#include "ui/TButton.h"
#include "ui/TCSpinEdit.h"
#include "ui/TCheckBox.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TLabel.h"
#include "ui/TMemo.h"
#include "ui/TPageControl.h"
#include "ui/TPanel.h"
#include "ui/TStatusBar.h"
#include "ui/TTabSheet.h"

namespace litomer {

using ui::TBitBtn;
using ui::TButton;
using ui::TCheckBox;
using ui::TComboBox;
using ui::TCSpinEdit;
using ui::TEdit;
using ui::TGroupBox;
using ui::TLabel;
using ui::TMemo;
using ui::TPageControl;
using ui::TPanel;
using ui::TStatusBar;
using ui::TTabSheet;

class TForm1 : public ui::TForm {
  public:
    // Builds the window on state and runs FormCreate; an error of FormCreate
    // is shown in the error box and the window keeps its design texts.
    explicit TForm1(AppState& state);
    ~TForm1() override;

    AppState& state;

    // Run kinds of start.
    using enum RunKind;

    // Begins a run of kind (flag clear) or ends the running one (flag set),
    // presenting the result list; kReset puts the window back to idle.
    void start(RunKind kind);
    // A press of the running button: the run of kind ends and the window goes
    // back to idle with an empty result.
    void stop(RunKind kind);
    // The end of a run's work: presents the result when the run went to its
    // end, or puts the window back to idle when it was stopped meanwhile.
    void finish(RunKind kind);
    // Sets the maximum of the six range spin edits to the longest word length.
    void update_ml();

    // Shows the query's criteria lists in their list fields.
    void show_criteria();

    void FormCreate();
    void FormClose();
    // Indexes the base's keys a length at a time while the window waits
    // for the user (never during a run), so that the first search over
    // every length does not have to; after start-up and after each run.
    // A reading of the base under way (a large import reads the file it
    // wrote again) is finished first, in steps. One chain of steps at a
    // time.
    void IndexWhenIdle(std::chrono::milliseconds delay);
    // The start-up's offer, while the base holds only its seed words and a
    // Russian dictionary is found: one question (all word forms, headwords
    // only, nothing; nothing is the default); a fill chosen runs once the
    // window shows.
    void OfferDictionary();
    // Fills the base from the dictionary as the import of add.ini runs: the
    // import button reads "Стоп" and stops it, the status panel counts, the
    // base is written in batches, a box at the end.
    void FillFromDictionary(lexicon::WordChoice choice, const lexicon::DictionaryFiles& files);

    // Adding words.
    void Button3Click();
    void Button1Click();
    // Searches and the import.
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    // The import's loop over the list open() gives, the run of kImport begun
    // already; done_text is the box at its end.
    void run_import(const std::function<AddFileText()>& open, const std::string& done_text);
    void Button28Click();
    // Query criteria lists.
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CSpinEdit6Change();
    void CSpinEdit7Change();
    void CSpinEdit10Change();
    void CSpinEdit11Change();
    void CSpinEdit12Change();
    void CSpinEdit13Change();
    void Button14Click();
    void Button15Click();
    void Button20Click();
    void Button21Click();
    void Button22Click();
    void Button23Click();
    // Help texts and input conveniences.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void Edit1KeyPress(char& Key);
    void Edit2KeyPress(char& Key);
    void Edit5KeyPress(char& Key);
    void Edit6KeyPress(char& Key);
    void Edit1DblClick();
    void Edit2DblClick();
    void Edit3DblClick();
    void Edit4DblClick();
    void Edit5DblClick();
    void Edit6DblClick();
    void Memo2DblClick();
    void Memo5DblClick();
    void CheckBox4Click();
    // The grammar page.
    void CheckBox11Click();
    void CheckBox12Click();
    void BitBtn10Click();
    // The page "Из букв".
    void CheckBox13Click();
    void BitBtn11Click();

    // The whole client area.
    TGroupBox GroupBox2;
    TButton Button6;
    TStatusBar StatusBar1;

    // Anagram search.
    TGroupBox GroupBox4;
    TEdit Edit2;
    TButton Button2;
    TCheckBox CheckBox5;
    TBitBtn BitBtn7;
    TLabel Label1, Label2, Label20;

    // Incomplete-word search.
    TGroupBox GroupBox7;
    TEdit Edit6;
    TButton Button5;
    TCheckBox CheckBox9;
    TBitBtn BitBtn8;
    TEdit Edit7, Edit8;
    TCheckBox CheckBox10;
    TLabel Label18, Label19, Label22;

    // Query search.
    TGroupBox GroupBox6;
    TPageControl PageControl1;
    TTabSheet TabSheet1, TabSheet2, TabSheet3, TabSheet4;
    TButton Button28;
    TPanel Panel4, Panel5, Panel6;
    // Page "Длина".
    TPanel Panel1;
    TCheckBox CheckBox1;
    TGroupBox GroupBox9;
    TLabel Label5, Label6;
    TCSpinEdit CSpinEdit6, CSpinEdit7;
    TButton Button14, Button15;
    TBitBtn BitBtn3;
    TMemo Memo1;
    // Page "Позиция".
    TPanel Panel2;
    TCheckBox CheckBox2;
    TLabel Label7;
    TEdit Edit3;
    TGroupBox GroupBox13;
    TLabel Label8, Label14;
    TCSpinEdit CSpinEdit10, CSpinEdit11;
    TButton Button20, Button21;
    TBitBtn BitBtn2;
    TMemo Memo3;
    // Page "Количество".
    TPanel Panel3;
    TCheckBox CheckBox3;
    TLabel Label12;
    TEdit Edit4;
    TGroupBox GroupBox15;
    TLabel Label13, Label15;
    TCSpinEdit CSpinEdit12, CSpinEdit13;
    TButton Button22, Button23;
    TBitBtn BitBtn1;
    TMemo Memo4;
    // Page "Грамматика".
    TPanel Panel7;
    TCheckBox CheckBox11;  // the page's criterion switch
    TCheckBox CheckBox12;  // the game rule
    TLabel Label23, Label24, Label25;
    TMemo Memo6;                                // what the page works with, or why it cannot
    TComboBox ComboBox1, ComboBox2, ComboBox3;  // part of speech, case, number
    TBitBtn BitBtn10;

    // Adding words.
    TGroupBox GroupBox3;
    TLabel Label3, Label4;
    TBitBtn BitBtn4;
    TEdit Edit1;
    TCheckBox CheckBox6;
    TButton Button3;
    TLabel Label11, Label10;
    TBitBtn BitBtn5;
    TMemo Memo2;
    TCheckBox CheckBox7;
    TButton Button1;

    // Result display.
    TGroupBox GroupBox1;
    TMemo Memo5;
    TCheckBox CheckBox4;
    TBitBtn BitBtn9;

    // Known-letters search.
    TGroupBox GroupBox5;
    TEdit Edit5;
    TButton Button4;
    TCheckBox CheckBox8;
    TBitBtn BitBtn6;
    TLabel Label16, Label17, Label21;

    // Query page "Из букв": words made only of the letters given.
    TTabSheet TabSheet5;
    TPanel Panel8;
    TCheckBox CheckBox13;  // the page's criterion switch
    TLabel Label26, Label27;
    TEdit Edit9;  // the letters, "?" a blank tile
    TBitBtn BitBtn11;

  private:
    void build_frame();
    void build_anagram();
    void build_incomplete_word();
    void build_query();
    void build_length_page();
    void build_position_page();
    void build_count_page();
    void build_grammar_page();
    // The grammar filter the page's choices make; the dictionary must be open.
    grammar::GrammarFilter grammar_page_filter() const;
    void build_adding();
    void build_result();
    void build_known_letters();
    void build_from_letters_page();
    // Adds the "Из букв" page's criterion to a query plan: error 2 with its
    // message when the field holds no letter. Returns false when the field
    // holds a character the base cannot hold (no word can meet it then).
    bool add_from_letters_criterion(QueryPlan& plan);

    bool index_scheduled_ = false;  // a step of IndexWhenIdle is posted
};

}  // namespace litomer

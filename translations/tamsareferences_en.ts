<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BelDbUtil</name>
    <message>
        <source>The command database &quot;%1&quot; is no longer there: it was removed or moved while the program was running. Changes cannot be saved; quit the program and start it again.</source>
        <translation>The command database &quot;%1&quot; is no longer there: it was removed or moved while the program was running. Changes cannot be saved; quit the program and start it again.</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; is full. Make room on it and try again; nothing of this change was kept.</source>
        <translation>The disk that holds &quot;%1&quot; is full. Make room on it and try again; nothing of this change was kept.</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; could not be read or written. The file may be fine; check the disk or its connection and try again.</source>
        <translation>The disk that holds &quot;%1&quot; could not be read or written. The file may be fine; check the disk or its connection and try again.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written: the file or its folder is read-only.</source>
        <translation>&quot;%1&quot; cannot be written: the file or its folder is read-only.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged or is not a command database. Move it aside (or restore a backup of it) and start the program again: a new database is then made.</source>
        <translation>&quot;%1&quot; is damaged or is not a command database. Move it aside (or restore a backup of it) and start the program again: a new database is then made.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be opened.</source>
        <translation>&quot;%1&quot; could not be opened.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not hold the command table: it is empty, damaged or not a command database. Move it aside (or restore a backup of it) and start the program again: a new database is then made.</source>
        <translation>&quot;%1&quot; does not hold the command table: it is empty, damaged or not a command database. Move it aside (or restore a backup of it) and start the program again: a new database is then made.</translation>
    </message>
    <message>
        <source>Database Error: </source>
        <translation>Database Error: </translation>
    </message>
</context>
<context>
    <name>CommandLineArgument</name>
    <message>
        <source>&apos;%1&apos; is a folder, not a program or a word to look up.</source>
        <translation>&apos;%1&apos; is a folder, not a program or a word to look up.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file (a device, a pipe or a socket), so no program.</source>
        <translation>&apos;%1&apos; is not a regular file (a device, a pipe or a socket), so no program.</translation>
    </message>
    <message>
        <source>There is no program file &apos;%1&apos;.</source>
        <translation>There is no program file &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>CommandLookup</name>
    <message>
        <source>「%1」という名称のコマンドはありません。</source>
        <translation>There is no command named &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>CommandPage</name>
    <message>
        <source>例:</source>
        <translation>Example:</translation>
    </message>
    <message>
        <source>MR-C3000 系のみ</source>
        <translation>Only on the MR-C3000 family</translation>
    </message>
    <message>
        <source>MR-C2000 系のみ</source>
        <translation>Only on the MR-C2000 family</translation>
    </message>
    <message>
        <source>構文</source>
        <translation>Syntax</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Explanation</translation>
    </message>
    <message>
        <source>例</source>
        <translation>Example</translation>
    </message>
</context>
<context>
    <name>CommandPrint</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>表示中のコマンド</source>
        <translation>Shown Command</translation>
    </message>
    <message>
        <source>一覧のコマンド（%1 件）</source>
        <translation>Listed Commands (%1)</translation>
    </message>
    <message>
        <source>すべてのコマンド</source>
        <translation>All Commands</translation>
    </message>
    <message>
        <source>どのコマンドを印刷しますか？</source>
        <translation>Which commands do you want to print?</translation>
    </message>
    <message>
        <source>印刷するページを作っています。</source>
        <translation>Preparing the pages to print.</translation>
    </message>
    <message>
        <source>RoboBASIC コマンドリファレンス</source>
        <translation>RoboBASIC Command Reference</translation>
    </message>
    <message>
        <source>どのコマンドを PDF に書き出しますか？</source>
        <translation>Which commands do you want to export to PDF?</translation>
    </message>
    <message>
        <source>PDF を作っています。</source>
        <translation>Creating the PDF.</translation>
    </message>
    <message>
        <source>PDF「%1」を書き出せませんでした。
%2</source>
        <translation>The PDF &quot;%1&quot; could not be exported.
%2</translation>
    </message>
    <message>
        <source>「%1」はすでにあります。置き換えますか？</source>
        <translation>&quot;%1&quot; already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>置き換えると、いまのファイルの中身は失われます。</source>
        <translation>Replacing it overwrites what the file holds now.</translation>
    </message>
    <message>
        <source>置き換え</source>
        <translation>Replace</translation>
    </message>
</context>
<context>
    <name>CommandTransfer</name>
    <message>
        <source>The file &quot;%1&quot; cannot be imported: it is not a regular file (it is a folder, a device or a pipe). Nothing was added.</source>
        <translation>The file &quot;%1&quot; cannot be imported: it is not a regular file (it is a folder, a device or a pipe). Nothing was added.</translation>
    </message>
    <message>
        <source>「%1」を読み込んでいます。
キャンセルすると、このファイルからは何も追加されません。</source>
        <translation>Importing &quot;%1&quot;.
If you cancel, nothing is added from this file.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>読み込みをキャンセルしました。このファイルからは何も追加されていません。</source>
        <translation>The import was canceled. Nothing was added from this file.</translation>
    </message>
    <message>
        <source>The import failed: no command was added from &quot;%1&quot;.</source>
        <translation>The import failed: no command was added from &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 件のコマンドを追加しました。</source>
        <translation>Commands added: %1.</translation>
    </message>
    <message>
        <source>
%1 件は同じ内容のコマンドがすでにあるため、追加しませんでした。</source>
        <translation>
Not added because an identical command already exists: %1.</translation>
    </message>
    <message>
        <source>
このファイルにはタグの付いた項目（&lt;COMMAND&gt; で始まる項目）がありません。</source>
        <translation>
This file has no tagged entries (entries that start with &lt;COMMAND&gt;).</translation>
    </message>
    <message>
        <source>
%1 件の項目は終わりの印（&lt;---- の行）がないため、追加しませんでした。最初の項目は %2 行目から始まります。</source>
        <translation>
Entries not added because they have no end mark (a &lt;---- line): %1. The first of them starts on line %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written.

%2</source>
        <translation>The file &quot;%1&quot; could not be written.

%2</translation>
    </message>
    <message>
        <source>どのコマンドを書き出しますか？</source>
        <translation>Which commands do you want to export?</translation>
    </message>
    <message>
        <source>一覧には、いまの検索で %1 件のコマンドが出ています。</source>
        <translation>Commands in the list from the current search: %1.</translation>
    </message>
    <message>
        <source>すべてのコマンド</source>
        <translation>All Commands</translation>
    </message>
    <message>
        <source>一覧のコマンド</source>
        <translation>Listed Commands</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is the command database this program has open, or its journal: exporting onto it would destroy the database. Nothing was written; choose another file.</source>
        <translation>The file &quot;%1&quot; is the command database this program has open, or its journal: exporting onto it would destroy the database. Nothing was written; choose another file.</translation>
    </message>
    <message>
        <source>ほかを書き出す</source>
        <translation>Export the Rest</translation>
    </message>
    <message>
        <source>%1 件のコマンドを書き出しました。</source>
        <translation>Commands exported: %1.</translation>
    </message>
    <message>
        <source>「%1」の読み込みを仕上げています。
もうキャンセルできません。</source>
        <translation>Finishing the import of &quot;%1&quot;.
It can no longer be cancelled.</translation>
    </message>
</context>
<context>
    <name>EditSession</name>
    <message>
        <source>The command was not saved. What you typed is still in the fields.</source>
        <translation>The command was not saved. What you typed is still in the fields.</translation>
    </message>
    <message>
        <source>This command (number %1) no longer exists in the database, so your changes could not be saved.</source>
        <translation>This command (number %1) no longer exists in the database, so your changes could not be saved.</translation>
    </message>
    <message>
        <source>You can save what you typed as a new command, or keep editing. What you typed stays in the fields either way.</source>
        <translation>You can save what you typed as a new command, or keep editing. What you typed stays in the fields either way.</translation>
    </message>
    <message>
        <source>Save as New</source>
        <translation>Save as New</translation>
    </message>
    <message>
        <source>Keep Editing</source>
        <translation>Keep Editing</translation>
    </message>
    <message>
        <source>このコマンドはほかで変更されています。上書きしますか？</source>
        <translation>This command has been changed elsewhere. Overwrite it?</translation>
    </message>
    <message>
        <source>What you typed stays in the fields either way.</source>
        <translation>What you typed stays in the fields either way.</translation>
    </message>
    <message>
        <source>上書き</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>名称 (Name) が入力されていません。名称を入力してから保存してください。</source>
        <translation>No name has been entered. Enter a name before saving.</translation>
    </message>
    <message>
        <source>同じ名称のコマンドがあります。このまま保存しますか？</source>
        <translation>A command with the same name already exists. Save anyway?</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>変更が保存されていません。変更を破棄しますか？</source>
        <translation>Your changes have not been saved. Discard them?</translation>
    </message>
    <message>
        <source>破棄</source>
        <translation>Discard</translation>
    </message>
</context>
<context>
    <name>ExportMessages</name>
    <message>
        <source>（名前なし）</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>ほか %1 件</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>一行の欄（名称・分類・概要）の改行、タグ（&lt;COMMAND&gt; など）を含む行、「&lt;----」で始まる説明や例の行、「3000」や「2000」だけの構文の行は、読み込むと元どおりになりません。</source>
        <translation>Line breaks in the one-line fields (name, category, abstract), lines that hold a tag (such as &lt;COMMAND&gt;), explanation or example lines that start with &quot;&lt;----&quot;, and syntax lines that are only &quot;3000&quot; or &quot;2000&quot; do not come back as they were when the file is imported.</translation>
    </message>
    <message>
        <source>次のコマンドはタグ付きテキストに書き出せません。
%1

%2</source>
        <translation>The following commands cannot be exported as tagged text:
%1

%2</translation>
    </message>
    <message>
        <source>次の %1 件のコマンドはタグ付きテキストに書き出せません。
%2</source>
        <translation>The following commands (%1) cannot be exported as tagged text:
%2</translation>
    </message>
    <message>
        <source>
ほかの %1 件を書き出しますか？</source>
        <translation>
Export the other commands (%1)?</translation>
    </message>
</context>
<context>
    <name>LanguageServer</name>
    <message>
        <source>Controllers: %1</source>
        <translation>Controllers: %1</translation>
    </message>
    <message>
        <source>**%1**: label on line %2</source>
        <translation>**%1**: label on line %2</translation>
    </message>
    <message>
        <source>No jump leads here.</source>
        <translation>No jump leads here.</translation>
    </message>
    <message>
        <source>Jumped to from lines %1.</source>
        <translation>Jumped to from lines %1.</translation>
    </message>
    <message>
        <source>**%1**: declared on line %2</source>
        <translation>**%1**: declared on line %2</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>subroutine</source>
        <translation>subroutine</translation>
    </message>
    <message>
        <source>label</source>
        <translation>label</translation>
    </message>
</context>
<context>
    <name>LookupRequest</name>
    <message>
        <source>The word to look up is empty.</source>
        <translation>The word to look up is empty.</translation>
    </message>
    <message>
        <source>The word to look up is longer than %1 characters.</source>
        <translation>The word to look up is longer than %1 characters.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; holds a space or a control character; links are written percent-encoded.</source>
        <translation>The link &apos;%1&apos; holds a space or a control character; links are written percent-encoded.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; has a &apos;%&apos; that is not followed by two hexadecimal digits.</source>
        <translation>The link &apos;%1&apos; has a &apos;%&apos; that is not followed by two hexadecimal digits.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; does not decode as UTF-8.</source>
        <translation>The link &apos;%1&apos; does not decode as UTF-8.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; names no word.</source>
        <translation>The link &apos;%1&apos; names no word.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; holds a space or a control character.</source>
        <translation>The link &apos;%1&apos; holds a space or a control character.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; names a word longer than %2 characters.</source>
        <translation>The link &apos;%1&apos; names a word longer than %2 characters.</translation>
    </message>
    <message>
        <source>The word to look up holds a control character.</source>
        <translation>The word to look up holds a control character.</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>読み込み...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>書き出し...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>プログラムを開く...</source>
        <translation>Open Program...</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>PDF に書き出し...</source>
        <translation>Export to PDF...</translation>
    </message>
    <message>
        <source>参照データの更新を確認...</source>
        <translation>Check for Reference Update...</translation>
    </message>
    <message>
        <source>参照データから復元...</source>
        <translation>Restore from Shipped Reference...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>次回の起動から有効になります</source>
        <translation>Takes effect at the next start</translation>
    </message>
    <message>
        <source>デスクトップに合わせる</source>
        <translation>Same as Desktop</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>取り消し</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>カット</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>ペースト</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>すべてを選択</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>TamsaReferencesについて...</source>
        <translation>About TamsaReferences...</translation>
    </message>
    <message>
        <source>最近開いたプログラム</source>
        <translation>Recent Programs</translation>
    </message>
    <message>
        <source>（なし）</source>
        <translation>(None)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>User Guide</translation>
    </message>
    <message>
        <source>ページ内を検索...</source>
        <translation>Find in Page...</translation>
    </message>
</context>
<context>
    <name>PdfFile</name>
    <message>
        <source>PDF を仕上げられませんでした。</source>
        <translation>The PDF could not be finished.</translation>
    </message>
</context>
<context>
    <name>PrintDocument</name>
    <message>
        <source>目次</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>目次が長すぎてページにできません。</source>
        <translation>The contents are too long to be laid out as pages.</translation>
    </message>
    <message>
        <source>「%1」は長すぎてページにできません。</source>
        <translation>&quot;%1&quot; is too long to be laid out as pages.</translation>
    </message>
</context>
<context>
    <name>ProgramCheck</name>
    <message>
        <source>label &quot;%1&quot; is defined twice (first on line %2)</source>
        <translation>label &quot;%1&quot; is defined twice (first on line %2)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a label of this program</source>
        <translation>&quot;%1&quot; is not a label of this program</translation>
    </message>
    <message>
        <source>%1 is not in the reference (the reference may lack a newer keyword)</source>
        <translation>%1 is not in the reference (the reference may lack a newer keyword)</translation>
    </message>
    <message>
        <source>servo %1 is moved here, but it can be reached from the program&apos;s start without a MOTOR that enables it</source>
        <translation>servo %1 is moved here, but it can be reached from the program&apos;s start without a MOTOR that enables it</translation>
    </message>
    <message>
        <source>servos %1 are moved here, but they can be reached from the program&apos;s start without a MOTOR that enables them</source>
        <translation>servos %1 are moved here, but they can be reached from the program&apos;s start without a MOTOR that enables them</translation>
    </message>
    <message>
        <source>this IF block has no ENDIF; the check takes it as ending here</source>
        <translation>this IF block has no ENDIF; the check takes it as ending here</translation>
    </message>
    <message>
        <source>this FOR has no NEXT</source>
        <translation>this FOR has no NEXT</translation>
    </message>
    <message>
        <source>this jumps into the loop of the FOR on line %1: a loop can be left by a jump, but not entered</source>
        <translation>this jumps into the loop of the FOR on line %1: a loop can be left by a jump, but not entered</translation>
    </message>
    <message>
        <source>the program starts here</source>
        <translation>the program starts here</translation>
    </message>
    <message>
        <source>servo %1 is moved here, but the MOTOROFF on line %2 may have turned it off on the way</source>
        <translation>servo %1 is moved here, but the MOTOROFF on line %2 may have turned it off on the way</translation>
    </message>
    <message>
        <source>servos %1 are moved here, but the MOTOROFF on line %2 may have turned them off on the way</source>
        <translation>servos %1 are moved here, but the MOTOROFF on line %2 may have turned them off on the way</translation>
    </message>
    <message>
        <source>MOTOROFF turns the servos off here</source>
        <translation>MOTOROFF turns the servos off here</translation>
    </message>
    <message>
        <source> (later moves reached the same way: %1)</source>
        <translation> (later moves reached the same way: %1)</translation>
    </message>
    <message>
        <source>this GOSUB is nested %1 deep on some way from the program&apos;s start; the %2 controllers allow %3</source>
        <translation>this GOSUB is nested %1 deep on some way from the program&apos;s start; the %2 controllers allow %3</translation>
    </message>
    <message>
        <source>the outermost GOSUB of that way</source>
        <translation>the outermost GOSUB of that way</translation>
    </message>
    <message>
        <source>a second &apos;$DEVICE: the first one names the controller</source>
        <translation>a second &apos;$DEVICE: the first one names the controller</translation>
    </message>
    <message>
        <source>with %1 the variables take %2 bytes, more than the about %3 bytes of the %4 controllers</source>
        <translation>with %1 the variables take %2 bytes, more than the about %3 bytes of the %4 controllers</translation>
    </message>
    <message>
        <source>the first definition</source>
        <translation>the first definition</translation>
    </message>
    <message>
        <source>jumps to a place computed as the program runs: %1 (this is the first); the servo check does not follow them</source>
        <translation>jumps to a place computed as the program runs: %1 (this is the first); the servo check does not follow them</translation>
    </message>
    <message>
        <source> (later uses: %1)</source>
        <translation> (later uses: %1)</translation>
    </message>
    <message>
        <source>%1 is not available on the %2 controllers this program is checked for</source>
        <translation>%1 is not available on the %2 controllers this program is checked for</translation>
    </message>
    <message>
        <source>%1 is outside the angles a servo takes (10 to 190)</source>
        <translation>%1 is outside the angles a servo takes (10 to 190)</translation>
    </message>
    <message>
        <source>%1 gives %2 positions, but %3 moves %4 servos</source>
        <translation>%1 gives %2 positions, but %3 moves %4 servos</translation>
    </message>
    <message>
        <source>the check cannot tell what this statement does</source>
        <translation>the check cannot tell what this statement does</translation>
    </message>
    <message>
        <source>%1 %2 is only for the MR-C3024 on a Robonova-I, not the %3 controllers this program is checked for</source>
        <translation>%1 %2 is only for the MR-C3024 on a Robonova-I, not the %3 controllers this program is checked for</translation>
    </message>
    <message>
        <source>%1 without THEN: the check cannot tell what it runs</source>
        <translation>%1 without THEN: the check cannot tell what it runs</translation>
    </message>
    <message>
        <source>%1 has no IF block to belong to</source>
        <translation>%1 has no IF block to belong to</translation>
    </message>
    <message>
        <source>NEXT has no FOR to close</source>
        <translation>NEXT has no FOR to close</translation>
    </message>
    <message>
        <source>NEXT %1 closes the loop of FOR %2 (line %3): loops must close in reverse order</source>
        <translation>NEXT %1 closes the loop of FOR %2 (line %3): loops must close in reverse order</translation>
    </message>
    <message>
        <source>this line has more than %1 words and signs; the check reads no further</source>
        <translation>this line has more than %1 words and signs; the check reads no further</translation>
    </message>
</context>
<context>
    <name>ProgramCheckCli</name>
    <message>
        <source>tamsareferences: %1: %2
</source>
        <translation>tamsareferences: %1: %2
</translation>
    </message>
    <message>
        <source>tamsareferences: %1: the text is in none of the encodings read (UTF-8, UTF-16, Shift_JIS, CP949)
</source>
        <translation>tamsareferences: %1: the text is in none of the encodings read (UTF-8, UTF-16, Shift_JIS, CP949)
</translation>
    </message>
    <message>
        <source>tamsareferences: --check needs at least one file
</source>
        <translation>tamsareferences: --check needs at least one file
</translation>
    </message>
    <message>
        <source>tamsareferences: no command reference could be read to check against
</source>
        <translation>tamsareferences: no command reference could be read to check against
</translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos; (gcc, json or sarif)</source>
        <translation>unknown format &apos;%1&apos; (gcc, json or sarif)</translation>
    </message>
    <message>
        <source>unknown severity &apos;%1&apos; (error, warning or note)</source>
        <translation>unknown severity &apos;%1&apos; (error, warning or note)</translation>
    </message>
    <message>
        <source>unknown device &apos;%1&apos; (MRC3024, MRC2000, ...)</source>
        <translation>unknown device &apos;%1&apos; (MRC3024, MRC2000, ...)</translation>
    </message>
    <message>
        <source>tamsareferences: note: programs that name no controller with &apos;$DEVICE, and no --device given: %1; the controller family&apos;s rules were not checked for them
</source>
        <translation>tamsareferences: note: programs that name no controller with &apos;$DEVICE, and no --device given: %1; the controller family&apos;s rules were not checked for them
</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>is a directory</translation>
    </message>
    <message>
        <source>not a regular file (a device, a pipe or a socket)</source>
        <translation>not a regular file (a device, a pipe or a socket)</translation>
    </message>
    <message>
        <source>larger than %1 MB, too large for a program</source>
        <translation>larger than %1 MB, too large for a program</translation>
    </message>
</context>
<context>
    <name>ProgramOpen</name>
    <message>
        <source>参照データを読めなかったので、プログラムを開けませんでした。</source>
        <translation>The program could not be opened because the command reference could not be read.</translation>
    </message>
    <message>
        <source>%1 本のプログラムを開けませんでした。</source>
        <translation>%1 programs could not be opened.</translation>
    </message>
    <message>
        <source>ほか %1 本。</source>
        <translation>And %1 more.</translation>
    </message>
    <message>
        <source>プログラムを開く</source>
        <translation>Open a Program</translation>
    </message>
    <message>
        <source>RoboBASIC プログラム (*.bas *.BAS)</source>
        <translation>RoboBASIC programs (*.bas *.BAS)</translation>
    </message>
    <message>
        <source>テキストファイル (*.txt *.TXT)</source>
        <translation>Text files (*.txt *.TXT)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Options:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Arguments:</translation>
    </message>
</context>
<context>
    <name>RbCmdRfcWin</name>
    <message>
        <source>該当するコマンドはありません</source>
        <translation>No matching commands</translation>
    </message>
    <message>
        <source>Number: </source>
        <translation>Number: </translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>New</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>MR-C3000 系</source>
        <translation>MR-C3000</translation>
    </message>
    <message>
        <source>MR-C2000 系</source>
        <translation>MR-C2000</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Structure: </source>
        <translation>Structure: </translation>
    </message>
    <message>
        <source>Explanation: </source>
        <translation>Explanation: </translation>
    </message>
    <message>
        <source>Exsample: </source>
        <translation>Example: </translation>
    </message>
    <message>
        <source>Classify: </source>
        <translation>Classify: </translation>
    </message>
    <message>
        <source>Abstract: </source>
        <translation>Abstract: </translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected %1?</source>
        <translation>Are you sure you want to delete the selected %1?</translation>
    </message>
    <message>
        <source>This action cannot be undone.</source>
        <translation>This action cannot be undone.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>編集中のコマンドを保存してから読み込んでください。</source>
        <translation>Save the command you are editing before you import.</translation>
    </message>
    <message>
        <source>コマンド</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>コマンド (%1)</source>
        <translation>Commands (%1)</translation>
    </message>
    <message>
        <source>読み込むファイル</source>
        <translation>File to Import</translation>
    </message>
    <message>
        <source>タグ付きテキスト (*.txt *.TXT)</source>
        <translation>Tagged text (*.txt *.TXT)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>RbDB</name>
    <message>
        <source>Database Error</source>
        <translation>Database Error</translation>
    </message>
    <message>
        <source>There was an error when creating the database.</source>
        <translation>There was an error when creating the database.</translation>
    </message>
    <message>
        <source>Database file is not found...</source>
        <translation>Database file is not found...</translation>
    </message>
    <message>
        <source>The command reference &quot;%1&quot; can be browsed, but changes cannot be saved: the file or its folder cannot be written.</source>
        <translation>The command reference &quot;%1&quot; can be browsed, but changes cannot be saved: the file or its folder cannot be written.</translation>
    </message>
</context>
<context>
    <name>ReferenceUpdate</name>
    <message>
        <source>追加される項目: %1 件
更新される項目: %2 件

変更・追加・削除した項目はそのまま残ります。</source>
        <translation>Entries to add: %1
Entries to update: %2

Entries you have changed, added or deleted stay as they are.</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>後で</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>このバージョンでは表示しない</source>
        <translation>Skip This Version</translation>
    </message>
    <message>
        <source>参照データから復元...</source>
        <translation>Restore from Shipped Reference...</translation>
    </message>
    <message>
        <source>参照データは最新です。更新する項目はありません。</source>
        <translation>Up to date with the shipped reference: there are no entries to update.</translation>
    </message>
    <message>
        <source>参照データが見つからないため、復元できません。</source>
        <translation>The shipped reference cannot be found, so nothing can be restored.</translation>
    </message>
    <message>
        <source>追加される項目:</source>
        <translation>Entries to add:</translation>
    </message>
    <message>
        <source>更新される項目:</source>
        <translation>Entries to update:</translation>
    </message>
    <message>
        <source>新しい参照データがあります（参照データのバージョン %1）。</source>
        <translation>A newer reference is available (reference version %1).</translation>
    </message>
    <message>
        <source>参照データをバージョン %1 に更新しました（追加 %2 件、更新 %3 件）。</source>
        <translation>The reference was updated to version %1 (%2 added, %3 updated).</translation>
    </message>
</context>
<context>
    <name>RestoreDialog</name>
    <message>
        <source>現在の内容</source>
        <translation>Current content</translation>
    </message>
    <message>
        <source>参照データの内容</source>
        <translation>Shipped reference content</translation>
    </message>
    <message>
        <source>（データベースにありません）</source>
        <translation>(not in the database)</translation>
    </message>
    <message>
        <source>参照データから復元</source>
        <translation>Restore from Shipped Reference</translation>
    </message>
    <message>
        <source>復元</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1（削除済み）</source>
        <translation>%1 (deleted)</translation>
    </message>
    <message>
        <source>%1（変更あり）</source>
        <translation>%1 (changed)</translation>
    </message>
    <message>
        <source>%1（以前の版）</source>
        <translation>%1 (earlier version)</translation>
    </message>
    <message>
        <source>復元できる項目はありません。すべて参照データのとおりです。</source>
        <translation>There is nothing to restore: every entry matches the shipped reference.</translation>
    </message>
    <message>
        <source>「%1」を参照データの内容に戻しますか?</source>
        <translation>Restore &quot;%1&quot; to the content of the shipped reference?</translation>
    </message>
    <message>
        <source>この項目に加えた変更は失われます。</source>
        <translation>The changes made to this entry will be lost.</translation>
    </message>
    <message>
        <source>復元する前に項目が変更されたため、何も復元していません。一覧を読み直しましたので、もう一度選んでください。</source>
        <translation>The entry was changed before it could be restored, so nothing was restored. The list has been reloaded; choose again.</translation>
    </message>
</context>
<context>
    <name>SearchStatement</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>要約</source>
        <translation>Abstract</translation>
    </message>
    <message>
        <source>構文</source>
        <translation>Syntax</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Explanation</translation>
    </message>
    <message>
        <source>例</source>
        <translation>Example</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>含む</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>Equals</translation>
    </message>
    <message>
        <source>先頭が</source>
        <translation>Begins with</translation>
    </message>
    <message>
        <source>末尾が</source>
        <translation>Ends with</translation>
    </message>
</context>
<context>
    <name>TextFileDecoding</name>
    <message>
        <source>The file &quot;%1&quot; could not be read.

%2</source>
        <translation>The file &quot;%1&quot; could not be read.

%2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not imported: its text is neither valid UTF-8 nor valid Shift_JIS.

No command was added.</source>
        <translation>The file &quot;%1&quot; was not imported: its text is neither valid UTF-8 nor valid Shift_JIS.

No command was added.</translation>
    </message>
</context>
<context>
    <name>UserGuide::Window</name>
    <message>
        <source>TamsaReferences の使い方</source>
        <translation>TamsaReferences User Guide</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Displays this help and exits.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Displays the version and exits.</translation>
    </message>
    <message>
        <source>Shows the command that WORD names (the same as giving WORD alone).</source>
        <translation>Shows the command that WORD names (the same as giving WORD alone).</translation>
    </message>
    <message>
        <source>A command&apos;s name or a keyword of it (MOTOR, IN, ELSEIF, $DEVICE), or a link tamsareferences:WORD (percent-encoded UTF-8).</source>
        <translation>A command&apos;s name or a keyword of it (MOTOR, IN, ELSEIF, $DEVICE), or a link tamsareferences:WORD (percent-encoded UTF-8).</translation>
    </message>
    <message>
        <source>Browse, search and edit the reference of the RoboBASIC command set.

The commands are kept in one SQLite database file,
~/Documents/Belvane Utilities/Tamsa/Explanations/ROBOBASIC_COMMAND.rsd,
which the first run copies from the reference shipped with the program.
Qt&apos;s standard options (-platform, -style, -reverse, ...) are accepted too.

Looking a word up: &apos;tamsareferences WORD&apos; shows the command WORD names: one
command is selected and shown; several are listed, the first selected; for
none the page says so. One program runs per user: a later start hands its
word (or none) and its program files to the running program, whose window
comes to the front, and ends; that needs no display. Unsaved edits are
asked about first.

Language: the desktop&apos;s (Japanese or English), or the one chosen in the
File menu; under any other (the C locale too) the texts stay as written.

Exit statuses: 0 done (or handed to the running program); 1 no display to
start on (or --check found an error); 2 an unknown option, a stray argument
or a malformed link (or --check could not read a file).</source>
        <translation>Browse, search and edit the reference of the RoboBASIC command set.

The commands are kept in one SQLite database file,
~/Documents/Belvane Utilities/Tamsa/Explanations/ROBOBASIC_COMMAND.rsd,
which the first run copies from the reference shipped with the program.
Qt&apos;s standard options (-platform, -style, -reverse, ...) are accepted too.

Looking a word up: &apos;tamsareferences WORD&apos; shows the command WORD names: one
command is selected and shown; several are listed, the first selected; for
none the page says so. One program runs per user: a later start hands its
word (or none) and its program files to the running program, whose window
comes to the front, and ends; that needs no display. Unsaved edits are
asked about first.

Language: the desktop&apos;s (Japanese or English), or the one chosen in the
File menu; under any other (the C locale too) the texts stay as written.

Exit statuses: 0 done (or handed to the running program); 1 no display to
start on (or --check found an error); 2 an unknown option, a stray argument
or a malformed link (or --check could not read a file).</translation>
    </message>
    <message>
        <source>tamsareferences: %1
Try &apos;tamsareferences --help&apos; for more information.
</source>
        <translation>tamsareferences: %1
Try &apos;tamsareferences --help&apos; for more information.
</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unexpected argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>tamsareferences: cannot start without a display (DISPLAY or WAYLAND_DISPLAY is not set).
</source>
        <translation>tamsareferences: cannot start without a display (DISPLAY or WAYLAND_DISPLAY is not set).
</translation>
    </message>
    <message>
        <source>Runs the language server for RoboBASIC programs (Language Server
Protocol on standard input and output) for editors: findings as
diagnostics, the reference on hover, completion. Needs no display.</source>
        <translation>Runs the language server for RoboBASIC programs (Language Server
Protocol on standard input and output) for editors: findings as
diagnostics, the reference on hover, completion. Needs no display.</translation>
    </message>
    <message>
        <source>tamsareferences: no command reference could be read; the language server runs without it
</source>
        <translation>tamsareferences: no command reference could be read; the language server runs without it
</translation>
    </message>
    <message>
        <source>Checks the RoboBASIC programs FILE... (- for the standard input)
against the reference and prints what it finds as
FILE:LINE:COLUMN: error|warning|note: message [CODE].
Exits with 0 when no error was found, 1 when one was, 2 when a file
could not be read or decoded. Needs no display.</source>
        <translation>Checks the RoboBASIC programs FILE... (- for the standard input)
against the reference and prints what it finds as
FILE:LINE:COLUMN: error|warning|note: message [CODE].
Exits with 0 when no error was found, 1 when one was, 2 when a file
could not be read or decoded. Needs no display.</translation>
    </message>
    <message>
        <source>With --check: gcc (the default), json or sarif.</source>
        <translation>With --check: gcc (the default), json or sarif.</translation>
    </message>
    <message>
        <source>With --check: the least severe finding that makes the exit status 1: error (the default), warning or note.</source>
        <translation>With --check: the least severe finding that makes the exit status 1: error (the default), warning or note.</translation>
    </message>
    <message>
        <source>With --check: the controller (MRC3024, MRC2000, ...) of programs that name none with &apos;$DEVICE.</source>
        <translation>With --check: the controller (MRC3024, MRC2000, ...) of programs that name none with &apos;$DEVICE.</translation>
    </message>
    <message>
        <source>RoboBASIC program files to open, each in a window of its own: every command linked to its page, and what the check finds listed. An argument with a / or ending in .bas or .txt is a program, and so is a file whose name is no command&apos;s; a command&apos;s name is a word, and a folder is refused.</source>
        <translation>RoboBASIC program files to open, each in a window of its own: every command linked to its page, and what the check finds listed. An argument with a / or ending in .bas or .txt is a program, and so is a file whose name is no command&apos;s; a command&apos;s name is a word, and a folder is refused.</translation>
    </message>
</context>
<context>
    <name>reference::FindingCodeWindow</name>
    <message>
        <source>指摘が出る例</source>
        <translation>A program that gives it</translation>
    </message>
    <message>
        <source>直した例</source>
        <translation>The same program put right</translation>
    </message>
    <message>
        <source>関連項目: </source>
        <translation>See also: </translation>
    </message>
</context>
<context>
    <name>reference::PageCopyMenu</name>
    <message>
        <source>例をコピー</source>
        <translation>Copy Example</translation>
    </message>
    <message>
        <source>構文をコピー</source>
        <translation>Copy Syntax</translation>
    </message>
</context>
<context>
    <name>reference::PageFind</name>
    <message>
        <source>ページ内を検索</source>
        <translation>Find in page</translation>
    </message>
    <message>
        <source>前を検索</source>
        <translation>Previous match</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
</context>
<context>
    <name>reference::ProgramWindow</name>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>行:列</source>
        <translation>Line:Col</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>プログラムを開く...</source>
        <translation>Open Program...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>エンコーディング</source>
        <translation>Encoding</translation>
    </message>
    <message>
        <source>フォルダーです。</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <source>プログラム「%1」を読めませんでした。
%2</source>
        <translation>The program &quot;%1&quot; could not be read.
%2</translation>
    </message>
    <message>
        <source>プログラム「%1」の文字コードが分かりませんでした。UTF-8、UTF-16、Shift_JIS、CP949 のどれでも読めません。</source>
        <translation>The encoding of the program &quot;%1&quot; could not be determined. It cannot be read as UTF-8, UTF-16, Shift_JIS or CP949.</translation>
    </message>
    <message>
        <source>%1 では読めない文字がありました。</source>
        <translation>Some characters could not be read as %1.</translation>
    </message>
    <message>
        <source>チェック結果: 見つかったものはありません</source>
        <translation>Check: nothing found</translation>
    </message>
    <message>
        <source>チェック結果: %1 件（エラー %2、警告 %3、注意 %4）</source>
        <translation>Check: %1 found (errors: %2, warnings: %3, notes: %4)</translation>
    </message>
    <message>
        <source>チェック中...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>再読み込み</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>通常のファイルではありません（デバイスやパイプなど）。</source>
        <translation>It is not a regular file (a device, a pipe or the like).</translation>
    </message>
    <message>
        <source>プログラムとして読める大きさ（%1 MB）を超えています。</source>
        <translation>It is larger than a program can be read (%1 MB).</translation>
    </message>
    <message>
        <source>読み終わるのを待ちきれませんでした。ファイルのある場所が応答しません。</source>
        <translation>Reading it did not finish in time: the place where the file is does not answer.</translation>
    </message>
    <message>
        <source>プログラム「%1」は %2 MB あります。開きますか？</source>
        <translation>The program &quot;%1&quot; is %2 MB. Open it?</translation>
    </message>
    <message>
        <source>RoboBASIC のプログラムとしては大きなファイルです。開くには時間がかかります。</source>
        <translation>That is a large file for a RoboBASIC program; opening it takes a while.</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>「%1」が見つかりません（削除されたか、名前が変わりました）。同じ名前のファイルができれば読み直します。</source>
        <translation>&quot;%1&quot; is not there (deleted or renamed). It is read again once a file of that name is back.</translation>
    </message>
    <message>
        <source>コード</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>このコードの説明を開きます</source>
        <translation>Opens the page of this code</translation>
    </message>
    <message>
        <source>「%1」をコピーしました。%2 行目の前に貼り付けると、最初の文より前なので、ファイル全体で %3 が出なくなります。</source>
        <translation>Copied &quot;%1&quot;. Pasted before line %2, which comes before the first statement, it silences %3 in the whole file.</translation>
    </message>
    <message>
        <source>「%1」をコピーしました。%2 行目の前に貼り付けると、その行で %3 が出なくなります。</source>
        <translation>Copied &quot;%1&quot;. Pasted before line %2, it silences %3 on that line.</translation>
    </message>
    <message>
        <source>%1 の説明を開く</source>
        <translation>Open the page of %1</translation>
    </message>
    <message>
        <source>この指摘を出さないコメントをコピー</source>
        <translation>Copy the comment that silences this finding</translation>
    </message>
</context>
</TS>

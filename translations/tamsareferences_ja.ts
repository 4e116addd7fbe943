<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>BelDbUtil</name>
    <message>
        <source>The command database &quot;%1&quot; is no longer there: it was removed or moved while the program was running. Changes cannot be saved; quit the program and start it again.</source>
        <translation>コマンドデータベース「%1」がもうありません。プログラムの実行中に削除または移動されました。変更は保存できません。プログラムを終了して、もう一度起動してください。</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; is full. Make room on it and try again; nothing of this change was kept.</source>
        <translation>「%1」のあるディスクがいっぱいです。空き容量を作ってから、もう一度お試しください。この変更は何も保存されていません。</translation>
    </message>
    <message>
        <source>The disk that holds &quot;%1&quot; could not be read or written. The file may be fine; check the disk or its connection and try again.</source>
        <translation>「%1」のあるディスクを読み書きできませんでした。ファイル自体は無事かもしれません。ディスクやその接続を確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written: the file or its folder is read-only.</source>
        <translation>「%1」に書き込めません。ファイルまたはそのフォルダーが読み取り専用です。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is damaged or is not a command database. Move it aside (or restore a backup of it) and start the program again: a new database is then made.</source>
        <translation>「%1」は壊れているか、コマンドデータベースではありません。このファイルを別の場所へ移して（またはバックアップから戻して）、プログラムをもう一度起動してください。新しいデータベースが作られます。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be opened.</source>
        <translation>「%1」を開けませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not hold the command table: it is empty, damaged or not a command database. Move it aside (or restore a backup of it) and start the program again: a new database is then made.</source>
        <translation>「%1」にはコマンドの表がありません。空か、壊れているか、コマンドデータベースではありません。このファイルを別の場所へ移して（またはバックアップから戻して）、プログラムをもう一度起動してください。新しいデータベースが作られます。</translation>
    </message>
    <message>
        <source>Database Error: </source>
        <translation>データベースエラー: </translation>
    </message>
</context>
<context>
    <name>CommandLineArgument</name>
    <message>
        <source>&apos;%1&apos; is a folder, not a program or a word to look up.</source>
        <translation>「%1」はフォルダーです。プログラムでも調べる語でもありません。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a regular file (a device, a pipe or a socket), so no program.</source>
        <translation>「%1」は通常のファイルではない（デバイス、パイプ、ソケットのどれか）ので、プログラムではありません。</translation>
    </message>
    <message>
        <source>There is no program file &apos;%1&apos;.</source>
        <translation>プログラムファイル「%1」がありません。</translation>
    </message>
</context>
<context>
    <name>CommandLookup</name>
    <message>
        <source>「%1」という名称のコマンドはありません。</source>
        <translation>「%1」という名称のコマンドはありません。</translation>
    </message>
</context>
<context>
    <name>CommandPage</name>
    <message>
        <source>例:</source>
        <translation>例:</translation>
    </message>
    <message>
        <source>MR-C3000 系のみ</source>
        <translation>MR-C3000 系のみ</translation>
    </message>
    <message>
        <source>MR-C2000 系のみ</source>
        <translation>MR-C2000 系のみ</translation>
    </message>
    <message>
        <source>構文</source>
        <translation>構文</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>例</source>
        <translation>例</translation>
    </message>
</context>
<context>
    <name>CommandPrint</name>
    <message>
        <source>キャンセル</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>表示中のコマンド</source>
        <translation>表示中のコマンド</translation>
    </message>
    <message>
        <source>一覧のコマンド（%1 件）</source>
        <translation>一覧のコマンド（%1 件）</translation>
    </message>
    <message>
        <source>すべてのコマンド</source>
        <translation>すべてのコマンド</translation>
    </message>
    <message>
        <source>どのコマンドを印刷しますか？</source>
        <translation>どのコマンドを印刷しますか？</translation>
    </message>
    <message>
        <source>印刷するページを作っています。</source>
        <translation>印刷するページを作っています。</translation>
    </message>
    <message>
        <source>RoboBASIC コマンドリファレンス</source>
        <translation>RoboBASIC コマンドリファレンス</translation>
    </message>
    <message>
        <source>どのコマンドを PDF に書き出しますか？</source>
        <translation>どのコマンドを PDF に書き出しますか？</translation>
    </message>
    <message>
        <source>PDF を作っています。</source>
        <translation>PDF を作っています。</translation>
    </message>
    <message>
        <source>PDF「%1」を書き出せませんでした。
%2</source>
        <translation>PDF「%1」を書き出せませんでした。
%2</translation>
    </message>
    <message>
        <source>「%1」はすでにあります。置き換えますか？</source>
        <translation>「%1」はすでにあります。置き換えますか？</translation>
    </message>
    <message>
        <source>置き換えると、いまのファイルの中身は失われます。</source>
        <translation>置き換えると、いまのファイルの中身は失われます。</translation>
    </message>
    <message>
        <source>置き換え</source>
        <translation>置き換え</translation>
    </message>
</context>
<context>
    <name>CommandTransfer</name>
    <message>
        <source>The file &quot;%1&quot; cannot be imported: it is not a regular file (it is a folder, a device or a pipe). Nothing was added.</source>
        <translation>ファイル「%1」は読み込めません。通常のファイルではありません（フォルダー、デバイス、パイプのいずれかです）。何も追加されていません。</translation>
    </message>
    <message>
        <source>「%1」を読み込んでいます。
キャンセルすると、このファイルからは何も追加されません。</source>
        <translation>「%1」を読み込んでいます。
キャンセルすると、このファイルからは何も追加されません。</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>読み込みをキャンセルしました。このファイルからは何も追加されていません。</source>
        <translation>読み込みをキャンセルしました。このファイルからは何も追加されていません。</translation>
    </message>
    <message>
        <source>The import failed: no command was added from &quot;%1&quot;.</source>
        <translation>読み込みに失敗しました。「%1」からはコマンドが何も追加されていません。</translation>
    </message>
    <message>
        <source>%1 件のコマンドを追加しました。</source>
        <translation>%1 件のコマンドを追加しました。</translation>
    </message>
    <message>
        <source>
%1 件は同じ内容のコマンドがすでにあるため、追加しませんでした。</source>
        <translation>
%1 件は同じ内容のコマンドがすでにあるため、追加しませんでした。</translation>
    </message>
    <message>
        <source>
このファイルにはタグの付いた項目（&lt;COMMAND&gt; で始まる項目）がありません。</source>
        <translation>
このファイルにはタグの付いた項目（&lt;COMMAND&gt; で始まる項目）がありません。</translation>
    </message>
    <message>
        <source>
%1 件の項目は終わりの印（&lt;---- の行）がないため、追加しませんでした。最初の項目は %2 行目から始まります。</source>
        <translation>
%1 件の項目は終わりの印（&lt;---- の行）がないため、追加しませんでした。最初の項目は %2 行目から始まります。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written.

%2</source>
        <translation>ファイル「%1」に書き込めませんでした。

%2</translation>
    </message>
    <message>
        <source>どのコマンドを書き出しますか？</source>
        <translation>どのコマンドを書き出しますか？</translation>
    </message>
    <message>
        <source>一覧には、いまの検索で %1 件のコマンドが出ています。</source>
        <translation>一覧には、いまの検索で %1 件のコマンドが出ています。</translation>
    </message>
    <message>
        <source>すべてのコマンド</source>
        <translation>すべてのコマンド</translation>
    </message>
    <message>
        <source>一覧のコマンド</source>
        <translation>一覧のコマンド</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is the command database this program has open, or its journal: exporting onto it would destroy the database. Nothing was written; choose another file.</source>
        <translation>ファイル「%1」は、このプログラムが開いているコマンドデータベースか、そのジャーナルです。ここに書き出すとデータベースが壊れます。何も書き出していません。別のファイルを選んでください。</translation>
    </message>
    <message>
        <source>ほかを書き出す</source>
        <translation>ほかを書き出す</translation>
    </message>
    <message>
        <source>%1 件のコマンドを書き出しました。</source>
        <translation>%1 件のコマンドを書き出しました。</translation>
    </message>
    <message>
        <source>「%1」の読み込みを仕上げています。
もうキャンセルできません。</source>
        <translation>「%1」の読み込みを仕上げています。
もうキャンセルできません。</translation>
    </message>
</context>
<context>
    <name>EditSession</name>
    <message>
        <source>The command was not saved. What you typed is still in the fields.</source>
        <translation>コマンドは保存されませんでした。入力した内容は欄に残っています。</translation>
    </message>
    <message>
        <source>This command (number %1) no longer exists in the database, so your changes could not be saved.</source>
        <translation>このコマンド（番号 %1）はデータベースにもうないため、変更を保存できませんでした。</translation>
    </message>
    <message>
        <source>You can save what you typed as a new command, or keep editing. What you typed stays in the fields either way.</source>
        <translation>入力した内容を新しいコマンドとして保存するか、編集を続けることができます。どちらの場合も、入力した内容は欄に残ります。</translation>
    </message>
    <message>
        <source>Save as New</source>
        <translation>新規として保存</translation>
    </message>
    <message>
        <source>Keep Editing</source>
        <translation>編集を続ける</translation>
    </message>
    <message>
        <source>このコマンドはほかで変更されています。上書きしますか？</source>
        <translation>このコマンドはほかで変更されています。上書きしますか？</translation>
    </message>
    <message>
        <source>What you typed stays in the fields either way.</source>
        <translation>どちらの場合も、入力した内容は欄に残ります。</translation>
    </message>
    <message>
        <source>上書き</source>
        <translation>上書き</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>名称 (Name) が入力されていません。名称を入力してから保存してください。</source>
        <translation>名称 (Name) が入力されていません。名称を入力してから保存してください。</translation>
    </message>
    <message>
        <source>同じ名称のコマンドがあります。このまま保存しますか？</source>
        <translation>同じ名称のコマンドがあります。このまま保存しますか？</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>変更が保存されていません。変更を破棄しますか？</source>
        <translation>変更が保存されていません。変更を破棄しますか？</translation>
    </message>
    <message>
        <source>破棄</source>
        <translation>破棄</translation>
    </message>
</context>
<context>
    <name>ExportMessages</name>
    <message>
        <source>（名前なし）</source>
        <translation>（名前なし）</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>ほか %1 件</source>
        <translation>ほか %1 件</translation>
    </message>
    <message>
        <source>一行の欄（名称・分類・概要）の改行、タグ（&lt;COMMAND&gt; など）を含む行、「&lt;----」で始まる説明や例の行、「3000」や「2000」だけの構文の行は、読み込むと元どおりになりません。</source>
        <translation>一行の欄（名称・分類・概要）の改行、タグ（&lt;COMMAND&gt; など）を含む行、「&lt;----」で始まる説明や例の行、「3000」や「2000」だけの構文の行は、読み込むと元どおりになりません。</translation>
    </message>
    <message>
        <source>次のコマンドはタグ付きテキストに書き出せません。
%1

%2</source>
        <translation>次のコマンドはタグ付きテキストに書き出せません。
%1

%2</translation>
    </message>
    <message>
        <source>次の %1 件のコマンドはタグ付きテキストに書き出せません。
%2</source>
        <translation>次の %1 件のコマンドはタグ付きテキストに書き出せません。
%2</translation>
    </message>
    <message>
        <source>
ほかの %1 件を書き出しますか？</source>
        <translation>
ほかの %1 件を書き出しますか？</translation>
    </message>
</context>
<context>
    <name>LanguageServer</name>
    <message>
        <source>Controllers: %1</source>
        <translation>コントローラー: %1</translation>
    </message>
    <message>
        <source>**%1**: label on line %2</source>
        <translation>**%1**: %2 行目のラベル</translation>
    </message>
    <message>
        <source>No jump leads here.</source>
        <translation>ここへ移るジャンプはありません。</translation>
    </message>
    <message>
        <source>Jumped to from lines %1.</source>
        <translation>%1 行目から移ります。</translation>
    </message>
    <message>
        <source>**%1**: declared on line %2</source>
        <translation>**%1**: %2 行目で宣言</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>%1 行目</translation>
    </message>
    <message>
        <source>subroutine</source>
        <translation>サブルーチン</translation>
    </message>
    <message>
        <source>label</source>
        <translation>ラベル</translation>
    </message>
</context>
<context>
    <name>LookupRequest</name>
    <message>
        <source>The word to look up is empty.</source>
        <translation>調べる語が空です。</translation>
    </message>
    <message>
        <source>The word to look up is longer than %1 characters.</source>
        <translation>調べる語が %1 文字を超えています。</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; holds a space or a control character; links are written percent-encoded.</source>
        <translation>リンク「%1」に空白または制御文字が含まれています。リンクはパーセントエンコードで書きます。</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; has a &apos;%&apos; that is not followed by two hexadecimal digits.</source>
        <translation>リンク「%1」に、後ろに 2 桁の 16 進数が続かない「%」があります。</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; does not decode as UTF-8.</source>
        <translation>リンク「%1」を UTF-8 としてデコードできません。</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; names no word.</source>
        <translation>リンク「%1」には語が指定されていません。</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; holds a space or a control character.</source>
        <translation>リンク「%1」に空白または制御文字が含まれています。</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; names a word longer than %2 characters.</source>
        <translation>リンク「%1」の語が %2 文字を超えています。</translation>
    </message>
    <message>
        <source>The word to look up holds a control character.</source>
        <translation>調べる語に制御文字が含まれています。</translation>
    </message>
</context>
<context>
    <name>MenuBar1</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>読み込み...</source>
        <translation>読み込み...</translation>
    </message>
    <message>
        <source>書き出し...</source>
        <translation>書き出し...</translation>
    </message>
    <message>
        <source>プログラムを開く...</source>
        <translation>プログラムを開く...</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>印刷...</translation>
    </message>
    <message>
        <source>PDF に書き出し...</source>
        <translation>PDF に書き出し...</translation>
    </message>
    <message>
        <source>参照データの更新を確認...</source>
        <translation>参照データの更新を確認...</translation>
    </message>
    <message>
        <source>参照データから復元...</source>
        <translation>参照データから復元...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>次回の起動から有効になります</source>
        <translation>次回の起動から有効になります</translation>
    </message>
    <message>
        <source>デスクトップに合わせる</source>
        <translation>デスクトップに合わせる</translation>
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
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>取り消し</source>
        <translation>取り消し</translation>
    </message>
    <message>
        <source>カット</source>
        <translation>カット</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>ペースト</source>
        <translation>ペースト</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>消去</translation>
    </message>
    <message>
        <source>すべてを選択</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>TamsaReferencesについて...</source>
        <translation>TamsaReferencesについて...</translation>
    </message>
    <message>
        <source>最近開いたプログラム</source>
        <translation>最近開いたプログラム</translation>
    </message>
    <message>
        <source>（なし）</source>
        <translation>（なし）</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>使い方</translation>
    </message>
    <message>
        <source>ページ内を検索...</source>
        <translation>ページ内を検索...</translation>
    </message>
</context>
<context>
    <name>PdfFile</name>
    <message>
        <source>PDF を仕上げられませんでした。</source>
        <translation>PDF を仕上げられませんでした。</translation>
    </message>
</context>
<context>
    <name>PrintDocument</name>
    <message>
        <source>目次</source>
        <translation>目次</translation>
    </message>
    <message>
        <source>目次が長すぎてページにできません。</source>
        <translation>目次が長すぎてページにできません。</translation>
    </message>
    <message>
        <source>「%1」は長すぎてページにできません。</source>
        <translation>「%1」は長すぎてページにできません。</translation>
    </message>
</context>
<context>
    <name>ProgramCheck</name>
    <message>
        <source>label &quot;%1&quot; is defined twice (first on line %2)</source>
        <translation>ラベル「%1」が二重に定義されています（最初は %2 行目）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a label of this program</source>
        <translation>「%1」はこのプログラムのラベルではありません</translation>
    </message>
    <message>
        <source>%1 is not in the reference (the reference may lack a newer keyword)</source>
        <translation>%1 はリファレンスにありません（新しいキーワードがリファレンスにないのかもしれません）</translation>
    </message>
    <message>
        <source>servo %1 is moved here, but it can be reached from the program&apos;s start without a MOTOR that enables it</source>
        <translation>ここでサーボ %1 を動かしていますが、プログラムの開始から、このサーボを有効にする MOTOR を通らずにここへ来ることがあります</translation>
    </message>
    <message>
        <source>servos %1 are moved here, but they can be reached from the program&apos;s start without a MOTOR that enables them</source>
        <translation>ここでサーボ %1 を動かしていますが、プログラムの開始から、これらのサーボを有効にする MOTOR を通らずにここへ来ることがあります</translation>
    </message>
    <message>
        <source>this IF block has no ENDIF; the check takes it as ending here</source>
        <translation>この IF ブロックには ENDIF がありません。チェックはここで終わるものとして続けます</translation>
    </message>
    <message>
        <source>this FOR has no NEXT</source>
        <translation>この FOR には NEXT がありません</translation>
    </message>
    <message>
        <source>this jumps into the loop of the FOR on line %1: a loop can be left by a jump, but not entered</source>
        <translation>%1 行目の FOR のループの中へ飛び込んでいます。ループからは飛び出せますが、飛び込むことはできません</translation>
    </message>
    <message>
        <source>the program starts here</source>
        <translation>プログラムはここから始まります</translation>
    </message>
    <message>
        <source>servo %1 is moved here, but the MOTOROFF on line %2 may have turned it off on the way</source>
        <translation>ここでサーボ %1 を動かしていますが、途中で %2 行目の MOTOROFF がこのサーボを無効にしていることがあります</translation>
    </message>
    <message>
        <source>servos %1 are moved here, but the MOTOROFF on line %2 may have turned them off on the way</source>
        <translation>ここでサーボ %1 を動かしていますが、途中で %2 行目の MOTOROFF がこれらのサーボを無効にしていることがあります</translation>
    </message>
    <message>
        <source>MOTOROFF turns the servos off here</source>
        <translation>ここで MOTOROFF がサーボを無効にします</translation>
    </message>
    <message>
        <source> (later moves reached the same way: %1)</source>
        <translation>（同じ道筋でこの後に来る動作: %1 か所）</translation>
    </message>
    <message>
        <source>this GOSUB is nested %1 deep on some way from the program&apos;s start; the %2 controllers allow %3</source>
        <translation>この GOSUB は、プログラムの開始からのある道筋で %1 段の入れ子になります。%2 系のコントローラーでは %3 段までです</translation>
    </message>
    <message>
        <source>the outermost GOSUB of that way</source>
        <translation>その道筋のいちばん外側の GOSUB</translation>
    </message>
    <message>
        <source>a second &apos;$DEVICE: the first one names the controller</source>
        <translation>2 つ目の &apos;$DEVICE です。コントローラーは最初のもので決まります</translation>
    </message>
    <message>
        <source>with %1 the variables take %2 bytes, more than the about %3 bytes of the %4 controllers</source>
        <translation>%1 で変数が %2 バイトになり、%4 系のコントローラーの約 %3 バイトを超えます</translation>
    </message>
    <message>
        <source>the first definition</source>
        <translation>最初の定義</translation>
    </message>
    <message>
        <source>jumps to a place computed as the program runs: %1 (this is the first); the servo check does not follow them</source>
        <translation>実行時に決まる場所へのジャンプ: %1 か所（これが最初のものです）。サーボのチェックはその先をたどりません</translation>
    </message>
    <message>
        <source> (later uses: %1)</source>
        <translation>（この後の使用: %1 か所）</translation>
    </message>
    <message>
        <source>%1 is not available on the %2 controllers this program is checked for</source>
        <translation>%1 は、このプログラムのチェック対象の %2 系のコントローラーでは使えません</translation>
    </message>
    <message>
        <source>%1 is outside the angles a servo takes (10 to 190)</source>
        <translation>%1 はサーボの角度の範囲（10 から 190）の外です</translation>
    </message>
    <message>
        <source>%1 gives %2 positions, but %3 moves %4 servos</source>
        <translation>%1 に %2 個の位置がありますが、%3 で動くサーボは %4 個です</translation>
    </message>
    <message>
        <source>the check cannot tell what this statement does</source>
        <translation>この文が何をするのか、チェックでは分かりません</translation>
    </message>
    <message>
        <source>%1 %2 is only for the MR-C3024 on a Robonova-I, not the %3 controllers this program is checked for</source>
        <translation>%1 %2 は Robonova-I の MR-C3024 専用で、このプログラムのチェック対象の %3 系のコントローラーでは使えません</translation>
    </message>
    <message>
        <source>%1 without THEN: the check cannot tell what it runs</source>
        <translation>THEN のない %1 です。何を実行するのか、チェックでは分かりません</translation>
    </message>
    <message>
        <source>%1 has no IF block to belong to</source>
        <translation>%1 の属する IF ブロックがありません</translation>
    </message>
    <message>
        <source>NEXT has no FOR to close</source>
        <translation>NEXT で閉じる FOR がありません</translation>
    </message>
    <message>
        <source>NEXT %1 closes the loop of FOR %2 (line %3): loops must close in reverse order</source>
        <translation>NEXT %1 が FOR %2（%3 行目）のループを閉じています。ループは開いたのと逆の順に閉じます</translation>
    </message>
    <message>
        <source>this line has more than %1 words and signs; the check reads no further</source>
        <translation>この行には語と記号が %1 個より多くあります。チェックはその先を読みません</translation>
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
        <translation>tamsareferences: %1: テキストが、読める文字コード（UTF-8、UTF-16、Shift_JIS、CP949）のどれでもありません
</translation>
    </message>
    <message>
        <source>tamsareferences: --check needs at least one file
</source>
        <translation>tamsareferences: --check にはファイルを 1 つ以上指定してください
</translation>
    </message>
    <message>
        <source>tamsareferences: no command reference could be read to check against
</source>
        <translation>tamsareferences: チェックに使うコマンドリファレンスを読めませんでした
</translation>
    </message>
    <message>
        <source>unknown format &apos;%1&apos; (gcc, json or sarif)</source>
        <translation>不明な形式「%1」です（gcc、json、sarif のどれか）</translation>
    </message>
    <message>
        <source>unknown severity &apos;%1&apos; (error, warning or note)</source>
        <translation>不明な重大度「%1」です（error、warning、note のどれか）</translation>
    </message>
    <message>
        <source>unknown device &apos;%1&apos; (MRC3024, MRC2000, ...)</source>
        <translation>不明なコントローラー「%1」です（MRC3024、MRC2000 など）</translation>
    </message>
    <message>
        <source>tamsareferences: note: programs that name no controller with &apos;$DEVICE, and no --device given: %1; the controller family&apos;s rules were not checked for them
</source>
        <translation>tamsareferences: 注意: &apos;$DEVICE がなく --device も指定されていないプログラム: %1 個。これらではコントローラーの系ごとの規則をチェックしていません
</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>ディレクトリです</translation>
    </message>
    <message>
        <source>not a regular file (a device, a pipe or a socket)</source>
        <translation>通常のファイルではありません（デバイス、パイプ、ソケットなど）</translation>
    </message>
    <message>
        <source>larger than %1 MB, too large for a program</source>
        <translation>%1 MB を超えていて、プログラムとしては大きすぎます</translation>
    </message>
</context>
<context>
    <name>ProgramOpen</name>
    <message>
        <source>参照データを読めなかったので、プログラムを開けませんでした。</source>
        <translation>参照データを読めなかったので、プログラムを開けませんでした。</translation>
    </message>
    <message>
        <source>%1 本のプログラムを開けませんでした。</source>
        <translation>%1 本のプログラムを開けませんでした。</translation>
    </message>
    <message>
        <source>ほか %1 本。</source>
        <translation>ほか %1 本。</translation>
    </message>
    <message>
        <source>プログラムを開く</source>
        <translation>プログラムを開く</translation>
    </message>
    <message>
        <source>RoboBASIC プログラム (*.bas *.BAS)</source>
        <translation>RoboBASIC プログラム (*.bas *.BAS)</translation>
    </message>
    <message>
        <source>テキストファイル (*.txt *.TXT)</source>
        <translation>テキストファイル (*.txt *.TXT)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>引数:</translation>
    </message>
</context>
<context>
    <name>RbCmdRfcWin</name>
    <message>
        <source>該当するコマンドはありません</source>
        <translation>該当するコマンドはありません</translation>
    </message>
    <message>
        <source>Number: </source>
        <translation>番号: </translation>
    </message>
    <message>
        <source>削除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>MR-C3000 系</source>
        <translation>MR-C3000 系</translation>
    </message>
    <message>
        <source>MR-C2000 系</source>
        <translation>MR-C2000 系</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>名称: </translation>
    </message>
    <message>
        <source>Structure: </source>
        <translation>構文: </translation>
    </message>
    <message>
        <source>Explanation: </source>
        <translation>説明: </translation>
    </message>
    <message>
        <source>Exsample: </source>
        <translation>例: </translation>
    </message>
    <message>
        <source>Classify: </source>
        <translation>分類: </translation>
    </message>
    <message>
        <source>Abstract: </source>
        <translation>要約: </translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected %1?</source>
        <translation>選択した %1 を削除しますか？</translation>
    </message>
    <message>
        <source>This action cannot be undone.</source>
        <translation>この操作は元に戻せません。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>編集中のコマンドを保存してから読み込んでください。</source>
        <translation>編集中のコマンドを保存してから読み込んでください。</translation>
    </message>
    <message>
        <source>コマンド</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>コマンド (%1)</source>
        <translation>コマンド (%1)</translation>
    </message>
    <message>
        <source>読み込むファイル</source>
        <translation>読み込むファイル</translation>
    </message>
    <message>
        <source>タグ付きテキスト (*.txt *.TXT)</source>
        <translation>タグ付きテキスト (*.txt *.TXT)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
</context>
<context>
    <name>RbDB</name>
    <message>
        <source>Database Error</source>
        <translation>データベースエラー</translation>
    </message>
    <message>
        <source>There was an error when creating the database.</source>
        <translation>データベースの作成中にエラーが発生しました。</translation>
    </message>
    <message>
        <source>Database file is not found...</source>
        <translation>データベースファイルが見つかりません。</translation>
    </message>
    <message>
        <source>The command reference &quot;%1&quot; can be browsed, but changes cannot be saved: the file or its folder cannot be written.</source>
        <translation>コマンドリファレンス「%1」は閲覧できますが、変更は保存できません。ファイルまたはそのフォルダーに書き込めません。</translation>
    </message>
</context>
<context>
    <name>ReferenceUpdate</name>
    <message>
        <source>追加される項目: %1 件
更新される項目: %2 件

変更・追加・削除した項目はそのまま残ります。</source>
        <translation>追加される項目: %1 件
更新される項目: %2 件

変更・追加・削除した項目はそのまま残ります。</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>後で</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>このバージョンでは表示しない</source>
        <translation>このバージョンでは表示しない</translation>
    </message>
    <message>
        <source>参照データから復元...</source>
        <translation>参照データから復元...</translation>
    </message>
    <message>
        <source>参照データは最新です。更新する項目はありません。</source>
        <translation>参照データは最新です。更新する項目はありません。</translation>
    </message>
    <message>
        <source>参照データが見つからないため、復元できません。</source>
        <translation>参照データが見つからないため、復元できません。</translation>
    </message>
    <message>
        <source>追加される項目:</source>
        <translation>追加される項目:</translation>
    </message>
    <message>
        <source>更新される項目:</source>
        <translation>更新される項目:</translation>
    </message>
    <message>
        <source>新しい参照データがあります（参照データのバージョン %1）。</source>
        <translation>新しい参照データがあります（参照データのバージョン %1）。</translation>
    </message>
    <message>
        <source>参照データをバージョン %1 に更新しました（追加 %2 件、更新 %3 件）。</source>
        <translation>参照データをバージョン %1 に更新しました（追加 %2 件、更新 %3 件）。</translation>
    </message>
</context>
<context>
    <name>RestoreDialog</name>
    <message>
        <source>現在の内容</source>
        <translation>現在の内容</translation>
    </message>
    <message>
        <source>参照データの内容</source>
        <translation>参照データの内容</translation>
    </message>
    <message>
        <source>（データベースにありません）</source>
        <translation>（データベースにありません）</translation>
    </message>
    <message>
        <source>参照データから復元</source>
        <translation>参照データから復元</translation>
    </message>
    <message>
        <source>復元</source>
        <translation>復元</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>%1（削除済み）</source>
        <translation>%1（削除済み）</translation>
    </message>
    <message>
        <source>%1（変更あり）</source>
        <translation>%1（変更あり）</translation>
    </message>
    <message>
        <source>%1（以前の版）</source>
        <translation>%1（以前の版）</translation>
    </message>
    <message>
        <source>復元できる項目はありません。すべて参照データのとおりです。</source>
        <translation>復元できる項目はありません。すべて参照データのとおりです。</translation>
    </message>
    <message>
        <source>「%1」を参照データの内容に戻しますか?</source>
        <translation>「%1」を参照データの内容に戻しますか?</translation>
    </message>
    <message>
        <source>この項目に加えた変更は失われます。</source>
        <translation>この項目に加えた変更は失われます。</translation>
    </message>
    <message>
        <source>復元する前に項目が変更されたため、何も復元していません。一覧を読み直しましたので、もう一度選んでください。</source>
        <translation>復元する前に項目が変更されたため、何も復元していません。一覧を読み直しましたので、もう一度選んでください。</translation>
    </message>
</context>
<context>
    <name>SearchStatement</name>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>分類</translation>
    </message>
    <message>
        <source>要約</source>
        <translation>要約</translation>
    </message>
    <message>
        <source>構文</source>
        <translation>構文</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>例</source>
        <translation>例</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>含む</source>
        <translation>含む</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>一致</translation>
    </message>
    <message>
        <source>先頭が</source>
        <translation>先頭が</translation>
    </message>
    <message>
        <source>末尾が</source>
        <translation>末尾が</translation>
    </message>
</context>
<context>
    <name>TextFileDecoding</name>
    <message>
        <source>The file &quot;%1&quot; could not be read.

%2</source>
        <translation>ファイル「%1」を読めませんでした。

%2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not imported: its text is neither valid UTF-8 nor valid Shift_JIS.

No command was added.</source>
        <translation>ファイル「%1」は読み込みませんでした。テキストが正しい UTF-8 でも Shift_JIS でもありません。

コマンドは何も追加されていません。</translation>
    </message>
</context>
<context>
    <name>UserGuide::Window</name>
    <message>
        <source>TamsaReferences の使い方</source>
        <translation>TamsaReferences の使い方</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Displays this help and exits.</source>
        <translation>このヘルプを表示して終了します。</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>バージョンを表示して終了します。</translation>
    </message>
    <message>
        <source>Shows the command that WORD names (the same as giving WORD alone).</source>
        <translation>WORD が指すコマンドを表示します（WORD だけを指定したときと同じです）。</translation>
    </message>
    <message>
        <source>A command&apos;s name or a keyword of it (MOTOR, IN, ELSEIF, $DEVICE), or a link tamsareferences:WORD (percent-encoded UTF-8).</source>
        <translation>コマンドの名称かそのキーワード（MOTOR、IN、ELSEIF、$DEVICE）、またはリンク tamsareferences:WORD（パーセントエンコードした UTF-8）。</translation>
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
        <translation>RoboBASIC のコマンドのリファレンスを閲覧・検索・編集します。

コマンドは 1 つの SQLite データベースファイル
~/Documents/Belvane Utilities/Tamsa/Explanations/ROBOBASIC_COMMAND.rsd
に保存されます。最初の起動時に、付属の参照データからコピーされます。
Qt の標準オプション（-platform、-style、-reverse など）も使えます。

語を調べる: &apos;tamsareferences WORD&apos; は WORD が指すコマンドを表示します。
1 件ならそれを選んで表示し、複数なら一覧にして最初のものを選びます。
ないときはページにそう表示します。プログラムはユーザーごとに 1 つだけ動きます。
後から起動すると、その語（または語なし）とプログラムファイルを
実行中のプログラムに渡し、そのウィンドウを前面に出して終了します。
ディスプレイは要りません。保存していない編集があれば、先に確認します。

言語: デスクトップの言語（日本語または英語）か、「ファイル」メニューで
選んだ言語です。ほかの言語（C ロケールも）では、テキストは元の表記のままです。

終了ステータス: 0 完了（または実行中のプログラムに渡した）、
1 起動するディスプレイがない（--check: エラーが見つかった）、
2 不明なオプション、余計な引数、不正なリンク（--check: ファイルが読めない）。</translation>
    </message>
    <message>
        <source>tamsareferences: %1
Try &apos;tamsareferences --help&apos; for more information.
</source>
        <translation>tamsareferences: %1
詳しくは &apos;tamsareferences --help&apos; を実行してください。
</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>予期しない引数「%1」があります。</translation>
    </message>
    <message>
        <source>tamsareferences: cannot start without a display (DISPLAY or WAYLAND_DISPLAY is not set).
</source>
        <translation>tamsareferences: ディスプレイがないため起動できません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。
</translation>
    </message>
    <message>
        <source>Runs the language server for RoboBASIC programs (Language Server
Protocol on standard input and output) for editors: findings as
diagnostics, the reference on hover, completion. Needs no display.</source>
        <translation>エディター向けに RoboBASIC のプログラムの言語サーバーを動かします（標準入出力の
Language Server Protocol）。チェックの結果を診断として、リファレンスをホバーで
示し、補完を出します。ディスプレイは要りません。</translation>
    </message>
    <message>
        <source>tamsareferences: no command reference could be read; the language server runs without it
</source>
        <translation>tamsareferences: 命令リファレンスを読めませんでした。言語サーバーはリファレンスなしで動きます
</translation>
    </message>
    <message>
        <source>Checks the RoboBASIC programs FILE... (- for the standard input)
against the reference and prints what it finds as
FILE:LINE:COLUMN: error|warning|note: message [CODE].
Exits with 0 when no error was found, 1 when one was, 2 when a file
could not be read or decoded. Needs no display.</source>
        <translation>RoboBASIC のプログラム FILE...（- は標準入力）をリファレンスと照らしてチェックし、
見つかったものを次の形で出力します:
FILE:LINE:COLUMN: error|warning|note: メッセージ [コード]
エラーがなければ 0、あれば 1、ファイルを読めないか文字コードが分からなければ 2 で
終わります。ディスプレイは要りません。</translation>
    </message>
    <message>
        <source>With --check: gcc (the default), json or sarif.</source>
        <translation>--check と使います: gcc（既定）、json、sarif のどれか。</translation>
    </message>
    <message>
        <source>With --check: the least severe finding that makes the exit status 1: error (the default), warning or note.</source>
        <translation>--check と使います: 終了ステータスを 1 にする最も軽い重大度。error（既定）、warning、note のどれか。</translation>
    </message>
    <message>
        <source>With --check: the controller (MRC3024, MRC2000, ...) of programs that name none with &apos;$DEVICE.</source>
        <translation>--check と使います: &apos;$DEVICE のないプログラムのコントローラー（MRC3024、MRC2000 など）。</translation>
    </message>
    <message>
        <source>RoboBASIC program files to open, each in a window of its own: every command linked to its page, and what the check finds listed. An argument with a / or ending in .bas or .txt is a program, and so is a file whose name is no command&apos;s; a command&apos;s name is a word, and a folder is refused.</source>
        <translation>開く RoboBASIC プログラムファイル。それぞれ別のウィンドウで開き、どのコマンドもそのページにリンクされ、チェックで見つかったものが一覧になります。/ を含むか .bas か .txt で終わる引数はプログラムで、どのコマンドの名前でもないファイルもプログラムです。コマンドの名前は語として扱い、フォルダーは受け付けません。</translation>
    </message>
</context>
<context>
    <name>reference::FindingCodeWindow</name>
    <message>
        <source>指摘が出る例</source>
        <translation>指摘が出る例</translation>
    </message>
    <message>
        <source>直した例</source>
        <translation>直した例</translation>
    </message>
    <message>
        <source>関連項目: </source>
        <translation>関連項目: </translation>
    </message>
</context>
<context>
    <name>reference::PageCopyMenu</name>
    <message>
        <source>例をコピー</source>
        <translation>例をコピー</translation>
    </message>
    <message>
        <source>構文をコピー</source>
        <translation>構文をコピー</translation>
    </message>
</context>
<context>
    <name>reference::PageFind</name>
    <message>
        <source>ページ内を検索</source>
        <translation>ページ内を検索</translation>
    </message>
    <message>
        <source>前を検索</source>
        <translation>前を検索</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>次を検索</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>見つかりません</translation>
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
        <translation>エラー</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>行:列</source>
        <translation>行:列</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>プログラムを開く...</source>
        <translation>プログラムを開く...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>エンコーディング</source>
        <translation>エンコーディング</translation>
    </message>
    <message>
        <source>フォルダーです。</source>
        <translation>フォルダーです。</translation>
    </message>
    <message>
        <source>プログラム「%1」を読めませんでした。
%2</source>
        <translation>プログラム「%1」を読めませんでした。
%2</translation>
    </message>
    <message>
        <source>プログラム「%1」の文字コードが分かりませんでした。UTF-8、UTF-16、Shift_JIS、CP949 のどれでも読めません。</source>
        <translation>プログラム「%1」の文字コードが分かりませんでした。UTF-8、UTF-16、Shift_JIS、CP949 のどれでも読めません。</translation>
    </message>
    <message>
        <source>%1 では読めない文字がありました。</source>
        <translation>%1 では読めない文字がありました。</translation>
    </message>
    <message>
        <source>チェック結果: 見つかったものはありません</source>
        <translation>チェック結果: 見つかったものはありません</translation>
    </message>
    <message>
        <source>チェック結果: %1 件（エラー %2、警告 %3、注意 %4）</source>
        <translation>チェック結果: %1 件（エラー %2、警告 %3、注意 %4）</translation>
    </message>
    <message>
        <source>チェック中...</source>
        <translation>チェック中...</translation>
    </message>
    <message>
        <source>再読み込み</source>
        <translation>再読み込み</translation>
    </message>
    <message>
        <source>通常のファイルではありません（デバイスやパイプなど）。</source>
        <translation>通常のファイルではありません（デバイスやパイプなど）。</translation>
    </message>
    <message>
        <source>プログラムとして読める大きさ（%1 MB）を超えています。</source>
        <translation>プログラムとして読める大きさ（%1 MB）を超えています。</translation>
    </message>
    <message>
        <source>読み終わるのを待ちきれませんでした。ファイルのある場所が応答しません。</source>
        <translation>読み終わるのを待ちきれませんでした。ファイルのある場所が応答しません。</translation>
    </message>
    <message>
        <source>プログラム「%1」は %2 MB あります。開きますか？</source>
        <translation>プログラム「%1」は %2 MB あります。開きますか？</translation>
    </message>
    <message>
        <source>RoboBASIC のプログラムとしては大きなファイルです。開くには時間がかかります。</source>
        <translation>RoboBASIC のプログラムとしては大きなファイルです。開くには時間がかかります。</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>「%1」が見つかりません（削除されたか、名前が変わりました）。同じ名前のファイルができれば読み直します。</source>
        <translation>「%1」が見つかりません（削除されたか、名前が変わりました）。同じ名前のファイルができれば読み直します。</translation>
    </message>
    <message>
        <source>コード</source>
        <translation>コード</translation>
    </message>
    <message>
        <source>このコードの説明を開きます</source>
        <translation>このコードの説明を開きます</translation>
    </message>
    <message>
        <source>「%1」をコピーしました。%2 行目の前に貼り付けると、最初の文より前なので、ファイル全体で %3 が出なくなります。</source>
        <translation>「%1」をコピーしました。%2 行目の前に貼り付けると、最初の文より前なので、ファイル全体で %3 が出なくなります。</translation>
    </message>
    <message>
        <source>「%1」をコピーしました。%2 行目の前に貼り付けると、その行で %3 が出なくなります。</source>
        <translation>「%1」をコピーしました。%2 行目の前に貼り付けると、その行で %3 が出なくなります。</translation>
    </message>
    <message>
        <source>%1 の説明を開く</source>
        <translation>%1 の説明を開く</translation>
    </message>
    <message>
        <source>この指摘を出さないコメントをコピー</source>
        <translation>この指摘を出さないコメントをコピー</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>Vantorel について</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>ライセンス表示</translation>
    </message>
    <message>
        <source>&amp;Vantorel</source>
        <translation>&amp;Vantorel</translation>
    </message>
    <message>
        <source>&amp;Tessera</source>
        <translation>&amp;Tessera</translation>
    </message>
    <message>
        <source>&amp;Png Lib</source>
        <translation>&amp;Png Lib</translation>
    </message>
    <message>
        <source>&amp;ZLib</source>
        <translation>&amp;ZLib</translation>
    </message>
    <message>
        <source>lib&amp;deflate</source>
        <translation>lib&amp;deflate</translation>
    </message>
    <message>
        <source>&amp;Qt</source>
        <translation>&amp;Qt</translation>
    </message>
    <message>
        <source>Based on Tessera, the GIF to PNG conversion core</source>
        <translation>GIF から PNG への変換コア Tessera をもとにしています</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>%1 のライセンス表示を見る</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>%1 のライセンス表示</translation>
    </message>
    <message>
        <source>z&amp;opfli</source>
        <translation>z&amp;opfli</translation>
    </message>
</context>
<context>
    <name>CConvertDialog</name>
    <message>
        <source>GIF to PNG</source>
        <translation>GIF から PNG へ</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>インターレース PNG を作成(&amp;I)</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>ヒストグラムを書き込む(&amp;G)</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>Software チャンクを書き込む(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>情報(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>出力を表示(&amp;O)</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 分 %2 秒</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 時間 %2 分</translation>
    </message>
    <message>
        <source>Finished in %1</source>
        <translation>%1 で完了</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>残り約 %1</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>%1 で完了: %3 から %2</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%2 から %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln バイト</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message numerus="yes">
        <source>Batch: %1 of %Ln files</source>
        <translation>
            <numerusform>バッチ: %1 / %Ln 件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>処理済み: %Ln 件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>失敗: %Ln 件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>待機中: %Ln 件</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>変換する GIF ファイルを選ぶ (Ctrl+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>インターレース (Adam7) の PNG ファイルを書き出します。ビューアーは粗い画像から先に表示できます</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>すべての画像を変換し終えた GIF ファイルをごみ箱へ移動します</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>パレットの各色の使用頻度を書き込みます (hIST チャンク)</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>各 PNG ファイルの Software テキストチャンクに Vantorel と記します</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>最後に書き出したファイルをファイルマネージャーで表示します</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>ヘルプページを開きます (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>バージョン、クレジット、ライセンス表示</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>処理中のファイルの進行状況</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>変換処理の現在の状況</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>失敗したファイルとその理由を表示します</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>GIF ファイル (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>... ほか %Ln 件 (1 つのバッチでは、失敗したファイルの最初の %1 件を理由とともに保持します)</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>失敗したファイル</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>%Ln 件のファイルを変換しました。</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>失敗したファイルを表示</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>ウィンドウを表示</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>変換が終わりました (失敗あり)</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>変換が終わりました</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>アニメ GIF(&amp;N):</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>2 枚以上の画像を持つ GIF の書き出し方</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>保存されたまま</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>完全なフレーム</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>アニメーション PNG</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>復元: %Ln 件</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>画像ごとに 1 つの PNG (GIF に保存されているとおり): x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>フレームごとに 1 つの PNG (ブラウザーが表示するとおりの完全な画像): x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>GIF と同じように再生されるアニメーション PNG 1 つ: x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>破損したファイルと読めなかった部分を表示します</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>まだ %Ln 件のファイルが待っています。フォルダーからさらにファイルを探しています。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>まだ %Ln 件のファイルが待っています。</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>変換を中止してウィンドウを閉じますか? 変換中のファイルは最後まで変換します。待っているファイルは変換しません。</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>変換を続ける(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>中止して閉じる(&amp;S)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>... ほか %Ln 件 (1 つのバッチでは、復元したファイルの最初の %1 件を理由とともに保持します)</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>復元したファイル</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>復元したファイルを表示</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>ファイルをできるだけ小さくする (低速)(&amp;M)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>画像とチャンクをそのままに、最小の PNG ファイルを探します。変換にはずっと長くかかります</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>元の GIF をごみ箱へ移動(&amp;T)</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>保存先(&amp;V):</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>各 GIF の隣</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>選択(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>ドロップしたツリーのフォルダーを保持(&amp;K)</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>出力が既にある場合(&amp;X):</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>置き換える (既定)</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>GIF をスキップ</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>フォルダー(&amp;D)</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>停止(&amp;P)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>スキップ: %Ln 件</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>サブフォルダーも含める(&amp;W)...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>そのフォルダーのファイルのみ(&amp;O)...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>フォルダーとその中のすべてのフォルダーの GIF ファイル</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>フォルダー自体の GIF ファイルのみ (中のフォルダーは含めない)</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>GIF ファイルを変換するフォルダーを、サブフォルダーを含めるかどうかとともに選びます</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>PNG ファイルの保存先: 各 GIF ファイルの隣、または選択したフォルダー</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>PNG ファイルを保存するフォルダーを選びます</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>選択したフォルダーの中で、ドロップしたフォルダーがその名前とサブフォルダーを保ち、2 つのフォルダーが混ざらないようにします</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>出力と同じ名前の既存ファイルを置き換えるか、その GIF を変換せずに残すか</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>変換を停止: 変換中のファイルは最後まで処理し、待機中のファイルは破棄します</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>フォルダーとサブフォルダーを追加</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>フォルダーの GIF ファイルを追加</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>出力フォルダーの選択</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>停止しました: 待機中の %Ln 件のファイルは変換されませんでした。</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>ローカルファイルではありません</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>%1 を取得中</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>%Ln 件のアドレスを取得中</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>%1 を %2 として取得しました</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>最初のフレームのみ</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>スプライトシート</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>名前に .png を付ける: x.p01.png(&amp;U)</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>GIF の日付を保持(&amp;E)</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>拡大(&amp;L):</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>再生回数(&amp;Y):</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>GIF のとおり</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>1 回</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>無限</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>最初のフレームだけを、ブラウザーが表示するとおりの全体で: x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>すべてのフレームを全体のまま 1 つの PNG に並べる: x-sheet.png。各フレームの位置と時間は x-sheet.json に</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>アニメ PNG は GIF のループ回数のとおりに再生されます</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>アニメ PNG は 1 回再生されます</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>アニメ PNG は無限に再生されます</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>GIF の画像を x.p01、x.p02、... ではなく、どのプログラムでも画像として開ける x.png、x.p01.png、x.p02.png、... と名付けます</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>各 PNG ファイルに、変換の時刻ではなく元の GIF ファイルの更新日時を付けます</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>各ピクセルを同じ色のこの数のピクセルの正方形にします (ピクセルアート向け)</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>アニメ PNG の再生回数</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln 回</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>最初の画像の前</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>画像 %1 の後</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>画像 %1: LZW コード %2 が範囲外です</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>画像 %1: 最後のピクセルの前でデータが終わっています</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>画像 %1: 最後のピクセルの前に終了コードがあります</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>画像 %1: LZW コードサイズが 12 ビット以上です</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>画像 %1: メモリーが足りません</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>画像 %1: 破損しています</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>ファイルが空です</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>GIF ファイルではありません</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>ファイルがヘッダーの途中で終わっています</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>最初の画像の前でファイルが終わっています</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>画像 %1 の後でファイルが終わっています</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>%1に種類不明のブロック</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>%1に種類不明の拡張ブロック</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>%1にプレーンテキスト拡張 (プレーンテキストは変換しません)</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>%1に画素予算を超えるブロック</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>メモリーが足りません</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>ファイルに画像がありません</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>%2 枚中 %1 枚の画像しか読めませんでした</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>画像 %1 が画素予算を超えています</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>読み込みが止まった理由: %1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>。読み込みが止まった理由: %1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>ピクセルのある画像がありません (どの画像も幅か高さが 0 ピクセルです)</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>画像 %1 (%2 ピクセル) でファイルが画素予算 %3 ピクセルを超えます</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>ブロックによってファイルが画素予算 %1 を超えます (ブロックも予算に数えます)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>スキップ: %1 が存在します</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>%1 は置き換えません (%2)</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 を作成できません: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 を書き込めません: %2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>%1 を書き込めません: PNG ライブラリーが失敗しました (%2)</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>アニメーションのキャンバスによってファイルが画素予算を超えます</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>画面と最初の画像にピクセルがありません: 表示するアニメーションがありません</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 を書き込めません</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>%1 として保存された GIF を出力で置き換えませんでした: %2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>ごみ箱へ移動しませんでした: %1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>ごみ箱へ移動しませんでした: 変換中にファイルが変わりました</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>GIF ファイル</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>読み取り専用</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>この実行で %1 から書き出したもの</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>%1 から書き出したもの</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>画像 %1 にピクセルがありません</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>ごみ箱が受け付けませんでした</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>圧縮ライブラリーが失敗しました</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>変換されていません</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>復元: %1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>この実行中に別のプログラムが書き込んだもの</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>変換中に変更されました</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>画像 %1: LZW コード %2 が文字列テーブルの先にあります</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1。ファイルはそこで終わっています</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1。画像 %2 の後でファイルが終わっています</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>ごみ箱へ移動しませんでした: 変換中にファイルが削除または移動されました</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>選んだフレームはファイルにありません (フレーム数 %1)</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>選んだ画像にピクセルがありません (ファイルの画像数 %1)</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>スプライトシート %1 (%2 ピクセル) はファイルをピクセル予算を超えさせます</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>選んだフレーム以外の部分が出力に含まれません</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>ヘルプページのファイルがありません:</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>HTML ページを表示するプログラム (xdg-utils パッケージの xdg-open と Web ブラウザー) が見つかりません。このファイルを Web ブラウザーで開いてください:</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>ヘルプページを開けません。</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>%1 を開いています</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>%1 を開けませんでした</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>%1 を書き込んでいます</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>%1 を削除しています</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>完了。</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>待機中。</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>%1 に GIF ファイルはありません</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>%1 を削除できませんでした (%2)</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>%1 の以前の変換による出力を 1 件削除しました: %2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>%2 の以前の変換による出力を %1 件削除しました: %3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>%1 はそのままにしました: %2 の出力名ですが、その既知の出力ではありません</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>%1 はそのままにしました: %2 の出力名ですが、その既知の出力ではありません</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 と %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 から %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>%1 の以前の変換による出力を 1 件残しました: %2 (既存のファイルは残します)</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>%2 の以前の変換による出力を %1 件残しました: %3 (既存のファイルは残します)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>OLE の初期化に失敗しました。OLE ライブラリーのバージョンが正しいか確認してください。</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>Vantorel について(&amp;A)...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>空きメモリー %lu MB</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%s の空き %lu MB</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>取得できません</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>たどらないアドレスへリダイレクトされました: %1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>%1 MB (ドロップしたアドレスの上限) を超えています</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>サーバーの応答: %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>取得できません: %1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>GIF ファイルではありません</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>%1 に保存できません: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>フォルダーを作成できません</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>使える名前がすべて使用済みです</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>%1 秒以内に取得できませんでした</translation>
    </message>
</context>
</TS>

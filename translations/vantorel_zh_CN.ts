<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>关于 Vantorel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>许可声明</translation>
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
        <translation>基于 GIF 到 PNG 转换核心 Tessera</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>显示 %1 的许可声明</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>%1 的许可声明</translation>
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
        <translation>GIF 转 PNG</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>创建隔行扫描 PNG(&amp;I)</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>写入直方图信息(&amp;G)</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>写入 Software 块(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>显示输出(&amp;O)</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 分 %2 秒</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 小时 %2 分钟</translation>
    </message>
    <message>
        <source>Finished in %1</source>
        <translation>用时 %1 完成</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>剩余约 %1</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>用时 %1 完成：由 %3 生成 %2</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>由 %2 生成 %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln 字节</numerusform>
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
            <numerusform>批次：%1 / %Ln 个文件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>已处理：%Ln 个文件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>失败：%Ln 个文件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>队列中：%Ln 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>选择要转换的 GIF 文件 (Ctrl+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>写入隔行扫描 (Adam7) 的 PNG 文件，查看器可先显示粗略图像</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>每个 GIF 文件的所有图像转换完成后，将其移到回收站</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>写入调色板中每种颜色的使用次数（hIST 块）</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>在每个 PNG 文件的 Software 文本块中写入 Vantorel</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>在文件管理器中显示最近写入的文件</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>打开帮助页面 (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>版本、致谢和许可声明</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>当前文件的进度</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>转换器当前的工作</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>显示失败的文件及原因</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>GIF 文件 (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>……另有 %Ln 个（每个批次保留前 %1 个失败文件及其原因）</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>失败的文件</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>已转换 %Ln 个文件。</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>显示失败的文件</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>显示窗口</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>转换完成，有失败</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>转换完成</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>动画 GIF(&amp;N)：</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>包含两幅或更多图像的 GIF 的写出方式</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>按存储方式</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>完整帧</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>动画 PNG</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>已恢复：%Ln 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>每幅图像一个 PNG，按 GIF 的存储方式：x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>每帧一个 PNG，完整画面，与浏览器显示的一致：x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>一个与 GIF 同样播放的动画 PNG：x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>显示损坏的文件及无法读取的部分</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>还有 %Ln 个文件在等待，并且仍在文件夹中查找更多文件。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>还有 %Ln 个文件在等待。</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>停止转换并关闭窗口吗？正在转换的文件会先完成；等待中的文件不会被转换。</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>继续转换(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>停止并关闭(&amp;S)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>……另有 %Ln 个（每个批次保留前 %1 个已恢复文件及其原因）</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>已恢复的文件</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>显示已恢复的文件</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>尽可能减小文件（较慢）(&amp;M)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>在图像和块都不变的前提下寻找最小的 PNG 文件；转换会慢得多</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>将源 GIF 移到回收站(&amp;T)</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>保存到(&amp;V)：</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>每个 GIF 旁边</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>选择(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>保留拖放的目录树中的文件夹(&amp;K)</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>输出已存在时(&amp;X)：</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>替换（默认）</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>跳过该 GIF</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>文件夹(&amp;D)</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>停止(&amp;P)</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>已跳过 %Ln 个文件。</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>包括子文件夹(&amp;W)...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>仅其自身的文件(&amp;O)...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>该文件夹及其中所有文件夹的 GIF 文件</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>仅该文件夹自身的 GIF 文件，不含其中的文件夹</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>选择一个文件夹以转换其 GIF 文件，可包括或不包括子文件夹</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>PNG 文件的位置：每个 GIF 文件旁边，或所选文件夹中</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>选择存放 PNG 文件的文件夹</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>在所选文件夹中，拖放的文件夹保留其名称和子文件夹，两个文件夹的文件永不混在一起</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>替换与输出同名的已有文件，还是不转换该 GIF</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>停止转换：正在转换的文件会完成，等待中的文件被放弃</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>添加文件夹及其子文件夹</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>添加文件夹中的 GIF 文件</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>已停止：%Ln 个等待中的文件未转换。</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>不是本地文件</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>正在下载 %1</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>正在下载 %Ln 个地址</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>已将 %1 下载为 %2</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>仅第一帧</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>精灵图</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>使用 .png 文件名：x.p01.png(&amp;U)</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>保留 GIF 的日期(&amp;E)</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>缩放(&amp;L)：</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>播放次数(&amp;Y)：</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>与 GIF 相同</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>一次</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>无限循环</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>仅第一帧，完整，如浏览器所显示：x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>所有帧完整地并排放在一个 PNG 中：x-sheet.png，每帧的位置和时长写入 x-sheet.json</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>动画 PNG 按 GIF 的循环次数播放</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>动画 PNG 播放一次</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>动画 PNG 无限循环播放</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>将 GIF 的图像命名为 x.png、x.p01.png、x.p02.png……（任何程序都能作为图片打开），而不是 x.p01、x.p02……</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>为每个 PNG 文件设置其 GIF 文件的修改时间，而不是转换的时间</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>将每个像素变成该颜色的这么多像素组成的正方形（适用于像素画）</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>动画 PNG 的播放次数</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln 次</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>在第一幅图像之前</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>在图像 %1 之后</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>图像 %1：LZW 代码 %2 超出范围</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>图像 %1：数据在最后一个像素之前结束</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>图像 %1：结束码出现在最后一个像素之前</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>图像 %1：LZW 代码长度为 12 位或更多</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>图像 %1：内存不足</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>图像 %1：已损坏</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>不是 GIF 文件</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>文件在文件头内结束</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>文件在第一幅图像之前结束</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>文件在图像 %1 之后结束</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>%1有未知类型的块</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>%1有未知类型的扩展</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>%1有纯文本扩展（纯文本不会转换）</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>%1的块超出像素预算</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>文件中没有图像</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>%2 幅图像中只能读取 %1 幅</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>图像 %1 超出像素预算</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>读取停止于：%1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>；读取停止于：%1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>没有含像素的图像（每幅图像的宽或高都是 0 像素）</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>图像 %1（%2 像素）会使文件超出 %3 像素的像素预算</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>其块会使文件超出 %1 的像素预算（块也计入预算）</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>已跳过：%1 已存在</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>不会替换 %1（%2）</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>无法写入 %1：PNG 库出错（%2）</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>动画的画布会使文件超出像素预算</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>屏幕和第一幅图像没有像素：没有可显示的动画</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>保存为 %1 的 GIF 未被其输出替换：%2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>未移到回收站：%1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>未移到回收站：文件在转换期间发生了变化</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>GIF 文件</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>只读</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>本次运行中由 %1 写入</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>由 %1 写入</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>图像 %1 没有像素</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>回收站拒绝了它</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>压缩库出错</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>未转换</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>已恢复：%1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>在本次运行期间由其他程序写入</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>它在转换期间被更改</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>图像 %1：LZW 代码 %2 超出字符串表</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1；文件在此结束</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1；文件在图像 %2 之后结束</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>未移到回收站：文件在转换期间被删除或移走</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>所选的帧不在文件中（文件有 %1 帧）</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>所选图像都没有像素（文件中的图像数：%1）</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>精灵图 %1（%2 像素）会使文件超出像素预算</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>所选的帧未包含其余部分</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>帮助页面文件不存在：</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>找不到显示 HTML 页面的程序（xdg-utils 软件包中的 xdg-open 以及网页浏览器）。请在网页浏览器中打开此文件：</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>无法打开帮助页面。</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>正在打开 %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>无法打开 %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>正在写入 %1</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>正在删除 %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>完成。</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>空闲。</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>%1 中没有 GIF 文件</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>无法删除 %1（%2）</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>已删除 %1 先前转换的 1 个输出：%2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>已删除 %2 先前转换的 %1 个输出：%3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>保留了 %1：它是 %2 的输出名称，但不是其已知的输出</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>保留了 %1：它们是 %2 的输出名称，但不是其已知的输出</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>保留了 %1 先前转换的 1 个输出：%2（保留现有文件）</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>保留了 %2 先前转换的 %1 个输出：%3（保留现有文件）</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>OLE 初始化失败。请确认 OLE 库的版本正确。</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>关于 Vantorel(&amp;A)...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>可用内存 %lu MB</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%s 可用 %lu MB</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>不可用</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>被重定向到不跟随的地址：%1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>大于 %1 MB（拖放地址的上限）</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>服务器应答 %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>无法下载：%1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>不是 GIF 文件</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>无法保存到 %1：%2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>无法创建文件夹</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>所有可用名称都已被占用</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>%1 秒内未下载完成</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>Sobre o Vantorel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Avisos de licença</translation>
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
        <translation>Baseado no Tessera, o núcleo de conversão de GIF para PNG</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>Mostrar o aviso de licença de %1</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>Aviso de licença de %1</translation>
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
        <translation>GIF para PNG</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuração</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Arquivos</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>Criar PNG &amp;entrelaçado</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>Gravar &amp;histograma</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>Gravar bloco &amp;Software</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>S&amp;obre</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>&amp;Mostrar saída</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Finished in %1</source>
        <translation>Concluído em %1</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>Faltam cerca de %1</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>Concluído em %1: %2 a partir de %3</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 a partir de %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln bytes</numerusform>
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
            <numerusform>Lote: %1 de %Ln arquivo</numerusform>
            <numerusform>Lote: %1 de %Ln arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>%Ln arquivo processado.</numerusform>
            <numerusform>%Ln arquivos processados.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>%Ln arquivo falhou.</numerusform>
            <numerusform>%Ln arquivos falharam.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>%Ln arquivo na fila.</numerusform>
            <numerusform>%Ln arquivos na fila.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>Escolher arquivos GIF para converter (Ctrl+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>Gravar arquivos PNG entrelaçados (Adam7), que um visualizador pode mostrar primeiro em baixa resolução</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>Mover cada arquivo GIF para a lixeira quando todas as suas imagens forem convertidas</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>Gravar com que frequência cada cor da paleta é usada (o bloco hIST)</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>Citar o Vantorel em um bloco de texto Software de cada arquivo PNG</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>Mostrar o último arquivo gravado no gerenciador de arquivos</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>Abrir a página de ajuda (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>Versão, créditos e avisos de licença</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>Progresso do arquivo atual</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>O que o conversor está fazendo</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>Mostrar os arquivos que falharam e o motivo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>Arquivos GIF (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>... e mais %Ln (um lote guarda os primeiros %1 arquivos que falharam com seus motivos)</numerusform>
            <numerusform>... e mais %Ln (um lote guarda os primeiros %1 arquivos que falharam com seus motivos)</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>Arquivos que falharam</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>%Ln arquivo convertido.</numerusform>
            <numerusform>%Ln arquivos convertidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>Ver arquivos que falharam</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Mostrar janela</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>Conversão concluída, com falhas</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversão concluída</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>GIF a&amp;nimado:</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>Como um GIF de duas ou mais imagens é gravado</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>Como armazenado</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>Quadros inteiros</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>PNG animado</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>%Ln arquivo recuperado.</numerusform>
            <numerusform>%Ln arquivos recuperados.</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>Um PNG por imagem, como o GIF a armazena: x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>Um PNG por quadro, inteiro, como um navegador o mostra: x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>Um PNG animado que é reproduzido como o GIF: x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>Mostrar os arquivos danificados e o que não pôde ser lido</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>%Ln arquivo ainda está esperando, e uma pasta ainda está sendo examinada em busca de mais.</numerusform>
            <numerusform>%Ln arquivos ainda estão esperando, e uma pasta ainda está sendo examinada em busca de mais.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>%Ln arquivo ainda está esperando.</numerusform>
            <numerusform>%Ln arquivos ainda estão esperando.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>Parar a conversão e fechar a janela? O arquivo em conversão é concluído primeiro; os arquivos em espera não são convertidos.</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>&amp;Continuar convertendo</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>&amp;Parar e fechar</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>... e mais %Ln (um lote guarda os primeiros %1 arquivos recuperados com seus motivos)</numerusform>
            <numerusform>... e mais %Ln (um lote guarda os primeiros %1 arquivos recuperados com seus motivos)</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>Arquivos recuperados</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>Ver arquivos recuperados</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>&amp;Tamanho mínimo (mais lento)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>Procurar os menores arquivos PNG, com a mesma imagem e os mesmos blocos; a conversão demora muito mais</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>Mover o GIF de origem para a &amp;lixeira</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Saída</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>Sal&amp;var em:</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>Ao lado de cada GIF</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>Es&amp;colher...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>Manter as pastas de uma árvore arrasta&amp;da</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>Se a saída e&amp;xistir:</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>Substituir (padrão)</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>Pular o GIF</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>&amp;Pasta</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Pa&amp;rar</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>%Ln arquivo pulado.</numerusform>
            <numerusform>%Ln arquivos pulados.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>&amp;Com as subpastas...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>&amp;Só os arquivos dela...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>Os arquivos GIF da pasta e de todas as pastas dentro dela</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>Os arquivos GIF da própria pasta, não os das pastas dentro dela</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>Escolher uma pasta cujos arquivos GIF são convertidos, com ou sem as subpastas</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>Para onde vão os arquivos PNG: ao lado de cada arquivo GIF, ou para a pasta escolhida</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>Escolher a pasta para onde vão os arquivos PNG</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>Na pasta escolhida, uma pasta arrastada mantém seu nome e suas subpastas, para que duas pastas nunca se misturem</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>Se um arquivo existente com o nome de uma saída é substituído, ou se o GIF fica sem converter</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>Parar a conversão: o arquivo em andamento é concluído, os arquivos em espera são descartados</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>Adicionar uma pasta com as subpastas</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>Adicionar os arquivos GIF de uma pasta</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>Escolher a pasta de saída</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>Parado: %Ln arquivo em espera não foi convertido.</numerusform>
            <numerusform>Parado: %Ln arquivos em espera não foram convertidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>não é um arquivo local</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>Baixando %1</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>Baixando %Ln endereço</numerusform>
            <numerusform>Baixando %Ln endereços</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>%1 baixado como %2</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>Primeiro quadro</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>Folha de sprites</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>Usar nomes .pn&amp;g: x.p01.png</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>Manter a data do GI&amp;F</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>Reproduz&amp;ir:</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>Como o GIF</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Uma vez</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>Só o primeiro quadro, inteiro, como um navegador o mostra: x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>Todos os quadros, inteiros, lado a lado em um PNG: x-sheet.png, com o lugar e a duração de cada um em x-sheet.json</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>O PNG animado é reproduzido tantas vezes quanto diz a contagem de repetições do GIF</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>O PNG animado é reproduzido uma vez</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>O PNG animado é reproduzido sem parar</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>Nomear as imagens de um GIF x.png, x.p01.png, x.p02.png, ..., que todo programa abre como imagens, em vez de x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>Dar a cada arquivo PNG a data de modificação do seu arquivo GIF em vez da hora da conversão</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>Fazer de cada pixel um quadrado de tantos pixels da sua cor (para pixel art)</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>Quantas vezes um PNG animado é reproduzido</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln vez</numerusform>
            <numerusform>%Ln vezes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>antes da primeira imagem</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>depois da imagem %1</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>imagem %1: código LZW %2 fora do intervalo</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>imagem %1: seus dados terminam antes do último pixel</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>imagem %1: seu código de fim vem antes do último pixel</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>imagem %1: um tamanho de código LZW de 12 bits ou mais</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>imagem %1: memória insuficiente</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>imagem %1: danificada</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>o arquivo está vazio</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>não é um arquivo GIF</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>o arquivo termina dentro do cabeçalho</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>o arquivo termina antes da primeira imagem</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>o arquivo termina depois da imagem %1</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>um bloco de tipo desconhecido %1</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>uma extensão de tipo desconhecido %1</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>uma extensão de texto simples %1 (texto simples não é convertido)</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>mais blocos %1 do que o orçamento de pixels permite</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memória insuficiente</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>o arquivo não contém nenhuma imagem</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>apenas %1 de %2 imagens puderam ser lidas</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>a imagem %1 excede o orçamento de pixels</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>a leitura parou em: %1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>; a leitura parou em: %1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>nenhuma imagem com pixels (toda imagem tem 0 pixel de largura ou de altura)</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>a imagem %1 (%2 pixels) faria o arquivo passar do orçamento de %3 pixels</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>seus blocos fariam o arquivo passar do orçamento de pixels de %1 (os blocos também contam)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>ignorado: %1 existe</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>não substitui %1 (%2)</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>não é possível criar %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>não é possível gravar %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>não é possível gravar %1: a biblioteca PNG falhou (%2)</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>as telas da animação fariam o arquivo passar do orçamento de pixels</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>a tela e a primeira imagem não têm pixels: não há animação para mostrar</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>não é possível gravar %1</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>o GIF salvo como %1 não foi substituído pela sua saída: %2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>não movido para a lixeira: %1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>não movido para a lixeira: mudou durante a conversão</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>uma pasta</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>um arquivo GIF</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>somente leitura</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>gravado a partir de %1 nesta execução</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>gravado a partir de %1</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>a imagem %1 não tem pixels</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>a lixeira o recusou</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>não é um arquivo comum</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>a biblioteca de compressão falhou</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>não convertido</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>recuperado: %1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>gravado por outro programa durante esta execução</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>ele mudou durante a conversão</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>imagem %1: código LZW %2 além da tabela de cadeias</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1; o arquivo termina ali</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1; o arquivo termina depois da imagem %2</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>não movido para a lixeira: foi excluído ou movido durante a conversão</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>os quadros escolhidos não estão no arquivo (ele tem %1 quadros)</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>nenhuma imagem escolhida tem pixels (imagens no arquivo: %1)</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>a folha de sprites %1 (%2 pixels) levaria o arquivo além do orçamento de pixels</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>os quadros escolhidos deixam o resto de fora</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>O arquivo da página de ajuda não existe:</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>Nenhum programa foi encontrado para mostrar páginas HTML (xdg-open, do pacote xdg-utils, e um navegador web). Abra este arquivo em um navegador web:</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>Não é possível abrir a página de ajuda.</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>Abrindo %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>Falha ao abrir %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Gravando %1</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>Excluindo %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Concluído.</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>Aguardando.</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>Nenhum arquivo GIF em %1</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>%1 não pôde ser removido (%2)</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>Removida 1 saída de uma conversão anterior de %1: %2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>Removidas %1 saídas de uma conversão anterior de %2: %3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>Mantido %1: um nome de saída de %2, mas nenhuma saída conhecida dele</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>Mantidos %1: nomes de saída de %2, mas nenhuma saída conhecida dele</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>Mantida 1 saída de uma conversão anterior de %1: %2 (os arquivos existentes são mantidos)</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>Mantidas %1 saídas de uma conversão anterior de %2: %3 (os arquivos existentes são mantidos)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>Falha na inicialização do OLE.  Verifique se as bibliotecas OLE estão na versão correta.</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>&amp;Sobre o Vantorel...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>%lu MB de memória livre</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%lu MB livres em %s</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponível</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>redirecionado para um endereço que não é seguido: %1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>maior que %1 MB, o máximo para um endereço arrastado</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>o servidor respondeu %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>não foi possível baixar: %1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>não é um arquivo GIF</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>não foi possível salvar em %1: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>não foi possível criar a pasta</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>todos os nomes possíveis estão em uso</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>não baixado em %1 segundos</translation>
    </message>
</context>
</TS>
